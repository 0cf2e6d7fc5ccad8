/*
 * Exercises the debug mode of the layout manager: finding the component under a point, listing a
 * skin's sources, reloading styles, highlighting under the mouse and leaving the mode again. The
 * fixture writes a two-file skin to a temporary folder and initialises the LayoutManager singleton
 * with debug mode on, but each test loads the skin itself, so the state before loading can be
 * checked too. From then on the window, its lists and the body proxy are reached through the
 * manager. Changes made through toggles are followed by running the message loop before the layout
 * is inspected.
 */
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/widgets/DebugBodyProxyComponent.h"
#include "maquillage/widgets/LayoutDebugWindow.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace layout_debug_window_test
{

using namespace maquillage;

TEST (DebugOverlay, FindsTheFrontMostVisibleComponentUnderAPointOrTheBodyItself)
{
    juce::Component body, back, front, hidden, scaled, inner;
    body.setVisible (true);
    body.setBounds (0, 0, 200, 200);
    back.setBounds (10, 10, 100, 50);
    front.setBounds (50, 20, 100, 50);
    hidden.setBounds (0, 0, 200, 100);
    // The transform applies to the position as well as the size, so in the body this component
    // covers (0, 160, 40, 20), and inner covers x 10 to 20 and y 160 to 170.
    scaled.setBounds (0, 80, 20, 10);
    scaled.setTransform (juce::AffineTransform::scale (2.0f));
    inner.setBounds (5, 0, 5, 5);
    for (auto* child : { &back, &front, &scaled })
        body.addAndMakeVisible (child);
    // Its bounds contain both (60, 30) and (190, 5), so those cases would fail if an invisible
    // child were considered.
    body.addChildComponent (hidden);   // in front, but not visible
    scaled.addAndMakeVisible (inner);

    struct Case
    {
        const char* name;
        juce::Point<float> at;
        juce::Component* expected;
    };
    // For the last case (14, 165) is halved to (7, 82.5), becomes (7, 2.5) inside scaled and (2,
    // 2.5) inside inner, so the search has to go down two levels and undo the scale.
    const Case cases[] = {
        { "overlap: the front-most wins", { 60.0f, 30.0f }, &front },
        { "only the back one", { 15.0f, 15.0f }, &back },
        { "no child there: the body", { 190.0f, 5.0f }, &body },
        { "outside", { 250.0f, 5.0f }, nullptr },
        { "through a transform", { 14.0f, 165.0f }, &inner },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DebugOverlayComponent::findComponentAt (body, c.at), c.expected) << c.name;
    // The visibility rule holds for the body as well: once it is hidden, even a point over its
    // visible children finds nothing.
    body.setVisible (false);
    EXPECT_EQ (DebugOverlayComponent::findComponentAt (body, { 60.0f, 30.0f }), nullptr) << "a hidden body";
}

/** A skin with a style source of its own, loaded into the application's window in debug mode. */
struct DebugSkin : testing::Test
{
    DebugSkin()
    {
        // Block a gets its 50 by 20 size from extra.xml alone, so its width tells whether that
        // source is in use.
        folder.getChildFile ("application.xml")
            .replaceWithText ("<application><head><style><p width='200' height='100'/></style><style source='extra.xml'/></head>"
                              "<body class='p'><block id='a' class='c'/></body></application>");
        folder.getChildFile ("extra.xml").replaceWithText ("<extra><head><style><c width='50' height='20'/></style></head></extra>");
        LayoutManager::getInstance().initialise (&appWindow, nullptr, LayoutManager::defaultParameterSettingId,
                                                 LayoutManager::defaultDataSourceSettingId, true);
    }

    ~DebugSkin() override
    {
        // Runs before the members are destroyed, so the manager goes while the window and the
        // source it was given still exist.
        LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }
    LayoutDebugWindow& window() { return *manager().getDebugWindow(); }
    bool load() { return manager().loadApplication (&source, true, true, true) == LayoutManager::loaded; }

    /** The row a list would show, made by its model (the caller owns it). */
    std::unique_ptr<StyleSourceOptionComponent> row (juce::ListBox& list, int index)
    {
        // With no existing component passed in, the model has to make a new one. The result is
        // null if the row is of another type, so check it before use when the type is in doubt.
        return std::unique_ptr<StyleSourceOptionComponent> (
            dynamic_cast<StyleSourceOptionComponent*> (list.getModel()->refreshComponentForRow (index, false, nullptr)));
    }

    juce::Rectangle<int> boundsOfA() { return manager().findComponent ("a")->getBounds(); }

    // The order of these members matters: source is built from the path of folder, so folder has
    // to be declared first.
    juce::DocumentWindow appWindow { "app", juce::Colours::black, 0 };
    juce::File folder { test_support::createUniqueTempFolder ("debugskin") };
    SkinSourceFile source { folder.getFullPathName(), -1 };
};

TEST_F (DebugSkin, TheWindowListsTheSkinsSourcesOnceLoadedAndShowsThePickedOnesText)
{
    ASSERT_NE (manager().getDebugWindow(), nullptr);
    EXPECT_EQ (window().getStructureList().getModel()->getNumRows(), 0) << "nothing before the skin is loaded";
    EXPECT_TRUE (window().getCodeDocument().getAllContent().startsWith ("<!--"));

    ASSERT_TRUE (load());
    auto root = row (window().getStructureList(), 0);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getDisplayName(), "[root]");
    EXPECT_TRUE (root->getToggle().getToggleState());
    // The window is registered before the mouse release, because it is through this listener call
    // that the pick reaches it and changes the code document.
    root->addListener (&window());
    root->mouseUp (test_support::mouseEventOn (*root));
    EXPECT_TRUE (window().getCodeDocument().getAllContent().contains ("<block id='a'")) << "the skin's root document";

    // The body is shown through the proxy, and the application window is named after its size.
    auto* proxy = manager().getDebugBodyProxy();
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (appWindow.getContentComponent(), proxy);
    EXPECT_EQ (proxy->getBody(), manager().getRootComponent());
    EXPECT_EQ (appWindow.getName(), "200x100");
}

TEST_F (DebugSkin, SwitchingAStyleSourceOffAndOnReloadsEachTime)
{
    ASSERT_TRUE (load());
    ASSERT_EQ (boundsOfA().getWidth(), 50);
    const auto styles = window().getStyleList().getModel()->getNumRows();
    int extraRow = -1;
    for (int i = 0; i < styles; ++i)
        if (row (window().getStyleList(), i)->getKey() == "extra.xml")
            extraRow = i;
    ASSERT_GE (extraRow, 0);

    // Off comes first, since the source starts enabled; the second pass then proves that the width
    // of 50 returns. The row index found above stays usable because the number of rows does not
    // change.
    for (const bool on : { false, true })
    {
        auto option = row (window().getStyleList(), extraRow);
        option->getToggle().setToggleState (on, juce::sendNotificationSync);
        EXPECT_EQ (manager().isStyleFileEnabled ("extra.xml"), on);
        // The enabled flag changes at once but the layout follows later, so this waits. The block
        // is looked up afresh on each try instead of keeping a pointer across the reload, and may
        // be missing for a while.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this, on] {
            auto* a = manager().findComponent ("a");
            return a != nullptr && (a->getWidth() == 50) == on;
        })) << "style reloaded with the source " << (on ? "on" : "off");
        // Still listed while off, so that it can be switched on again.
        EXPECT_EQ (window().getStyleList().getModel()->getNumRows(), styles);
    }
}

TEST_F (DebugSkin, WithTrackingOnTheComponentUnderTheMouseIsHighlightedAndAClickPicksItsHolder)
{
    ASSERT_TRUE (load());
    auto* proxy = manager().getDebugBodyProxy();
    auto& overlay = proxy->getOverlay();
    EXPECT_FALSE (overlay.isVisible()) << "the skin gets the mouse until debug mode is switched on";
    window().getDebugToggle().setToggleState (true, juce::sendNotificationSync);
    test_support::runPostedMessages();
    EXPECT_TRUE (proxy->isDebugTracking());
    EXPECT_TRUE (overlay.isVisible());

    auto* a = manager().findComponent ("a");
    ASSERT_NE (a, nullptr);
    // Two pixels into the block, converted to the overlay's coordinates, which are the ones its
    // mouse events use.
    const auto inside = overlay.getLocalPoint (a, juce::Point<float> (2.0f, 2.0f));
    overlay.mouseMove (test_support::mouseEventOn (overlay, inside));
    EXPECT_FALSE (overlay.getHighlight().isEmpty());
    EXPECT_TRUE (overlay.getHighlight().contains (inside.toInt()));

    // The click lands on a's widget (or a itself): the panel shows the layout component holding it.
    overlay.mouseDown (test_support::mouseEventOn (overlay, inside));
    auto* picked = DebugOverlayComponent::findComponentAt (*proxy->getBody(), proxy->getBody()->getLocalPoint (&overlay, inside));
    // The cast gives null when the parent is not a layout component. The assertion further down
    // rules out that the comparison with the panel held merely because both sides were null.
    auto* holder = dynamic_cast<LayoutComponent*> (picked != nullptr ? picked->getParentComponent() : nullptr);
    EXPECT_EQ (window().getPropertyPanel().getComponent(), holder);

    // A click where the body itself is found: its parent is the proxy, no layout component; the
    // panel keeps what it showed.
    ASSERT_NE (holder, nullptr);

    // Over components that no layout component holds, a click changes nothing.
    juce::Component plain, child;
    // The body has to be visible, or nothing would be found and the click would prove nothing.
    // Here child is found at (5, 5), but its parent is an ordinary juce::Component.
    plain.setVisible (true);
    plain.setBounds (0, 0, 50, 50);
    child.setBounds (0, 0, 10, 10);
    plain.addAndMakeVisible (child);
    // Declared after plain and child, so it is destroyed before the body it points to.
    DebugOverlayComponent loose (&window());
    loose.setBounds (plain.getBounds());
    loose.setBody (&plain);
    loose.mouseDown (test_support::mouseEventOn (loose, { 5.0f, 5.0f }));
    EXPECT_EQ (window().getPropertyPanel().getComponent(), holder);

    window().getDebugToggle().setToggleState (false, juce::sendNotificationSync);
    test_support::runPostedMessages();
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (DebugSkin, LeavingDebugModePutsTheBodyBackIntoTheWindow)
{
    ASSERT_TRUE (load());
    // Initialising the same manager again without the debug argument drops the window and the
    // proxy while the loaded skin stays, so the root component becomes the window's content
    // directly.
    manager().initialise (&appWindow);
    EXPECT_EQ (manager().getDebugWindow(), nullptr);
    EXPECT_EQ (manager().getDebugBodyProxy(), nullptr);
    EXPECT_EQ (appWindow.getContentComponent(), manager().getRootComponent());
}

} // namespace layout_debug_window_test
