/*
 * Checks that video::PreviewComponent asks for the pad's picture while it is on screen and lets go
 * of it when it is not. The wanted flag of the tree's preview image is the link between them: the
 * component sets it as its showing changes, and the tests read it after each step. One test shows
 * and hides the component itself and looks at what it paints, the other shows and hides a parent.
 */
#include "RenderTreeFixture.h"

#include "video/render/PreviewComponent.h"

namespace video_test
{
namespace preview_component_test
{

TEST_F (RenderTreeTest, ThePreviewComponentPaintsThePadsPictureOnlyWhileShowing)
{
    start();
    // Starts from false, so that the flag turning true below tells of the component's showing.
    tree->getPreviewImage().setWanted (false);
    video::PreviewComponent preview (tree->getPreviewImage());
    preview.setBounds (0, 0, 160, 90);
    EXPECT_FALSE (tree->getPreviewImage().isWanted()); // not on screen yet

    preview.addToDesktop (0);
    preview.setVisible (true);
    EXPECT_TRUE (tree->getPreviewImage().isWanted());
    loadSlot (0, "/pictures/0000ffff.png");
    setActive (0, 0, true);
    settle();
    // Taken after the blue picture has settled: waiting until the painted serial reaches it keeps
    // an earlier frame from passing for this one.
    const int serial = tree->getPreviewImage().getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getPaintedSerial() >= serial; }, 60000));
    const auto painted = preview.createComponentSnapshot (preview.getLocalBounds());
    expectColour (juce::Colour (0, 0, 255), painted.getPixelAt (80, 45));

    preview.setVisible (false);
    EXPECT_FALSE (tree->getPreviewImage().isWanted());
}

TEST_F (RenderTreeTest, ThePreviewFollowsAParentPaneShownAndHidden)
{
    // A skin shows and hides a side pane inside its window: JUCE tells only the pane, and a
    // preview that heard nothing kept its picture off while the pane showed it.
    start();
    tree->getPreviewImage().setWanted (false);
    juce::Component window, pane;
    video::PreviewComponent preview (tree->getPreviewImage());
    std::vector<bool> told;
    preview.onShowingChanged = [&told] (bool showing) { told.push_back (showing); };
    for (auto* c : { &window, &pane, static_cast<juce::Component*> (&preview) })
        c->setBounds (0, 0, 160, 90);
    pane.addAndMakeVisible (preview);
    // The preview is visible in itself, but addChildComponent leaves the pane hidden, so showing
    // the window does not yet bring the preview on screen.
    window.addChildComponent (pane);
    window.addToDesktop (0);
    window.setVisible (true);
    EXPECT_FALSE (tree->getPreviewImage().isWanted()) << "the pane starts hidden";

    // The preview's own visible flag stays true throughout; its parent's alone changes.
    pane.setVisible (true);
    EXPECT_TRUE (tree->getPreviewImage().isWanted());
    pane.setVisible (false);
    EXPECT_FALSE (tree->getPreviewImage().isWanted());
    // One call for each change: showing the window while the pane was hidden must not have been
    // reported.
    EXPECT_EQ ((std::vector<bool> { true, false }), told);
}

} // namespace preview_component_test
} // namespace video_test
