#include "RenderTreeFixture.h"

namespace video_test
{
namespace output_window_test
{

/** A top-level window of the toolkit whose native window output 0 draws into. */
struct HostWindow : juce::Component
{
    HostWindow()
    {
        setBounds (100, 80, 320, 180);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }
    ~HostWindow() override { removeFromDesktop(); }
    void* handle() const { return getPeer() != nullptr ? getPeer()->getNativeHandle() : nullptr; }
};

TEST_F (RenderTreeTest, WithOneHandleNoOutputIsAttached)
{
    video::SamplerCoreRenderTree tree (64, nullptr);
    HostWindow window;
    EXPECT_FALSE (tree.setOutputWindowHandles ({ window.handle() }));
    EXPECT_TRUE (tree.setOutputWindowHandles ({ window.handle(), nullptr }));
}

TEST_F (RenderTreeTest, TheFullScreenOutputDrawsIntoItsWindowAndFollowsItsVisibility)
{
    HostWindow window;
    ASSERT_NE (nullptr, window.handle());
    start ({ window.handle(), nullptr });
    tree->storeOutputWindowVisible (window.handle(), true);
    loadSlot (0, "/pictures/ff0000ff.png");
    setActive (0, 0, true);
    expectShown (juce::Colour (255, 0, 0));
    const auto picture = tree->getOutputImage (0).get();
    EXPECT_EQ (320, picture.getWidth()); // the window's size, not the 640 by 480 it was made with

    tree->storeOutputWindowVisible (window.handle(), false);
    const auto& preview = tree->getOutputImage (1);
    const int atHiding = preview.getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getSerial() >= atHiding + 2; }, 60000));
    const int hidden = tree->getOutputImage (0).getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getSerial() >= atHiding + 7; }, 60000));
    EXPECT_EQ (hidden, tree->getOutputImage (0).getSerial());
    tree->storeOutputWindowVisible (nullptr, true); // not an output's handle: nothing changes
    EXPECT_EQ (hidden, tree->getOutputImage (0).getSerial());
}

} // namespace output_window_test
} // namespace video_test
