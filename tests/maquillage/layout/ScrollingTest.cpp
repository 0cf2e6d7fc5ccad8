/*
 * Checks elements whose style sets "overflow": the children added to such an element end up in a
 * proxy component, which a viewport shows through a smaller window and scrolls. The fixture loads
 * no skin, so it builds the element by hand, gives it its size and runs the layout pass itself
 * after adding rows. The scrolling tests then pump the message loop, since an animated scroll
 * moves on timer ticks, and read the scripts that the recording runner collected. The manager is a
 * singleton, deleted after each test so that the next one starts with a new one.
 */
#include "maquillage/layout/LayoutComponentProxy.h"
#include "maquillage/layout/LayoutManager.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ScrollingTest
{

/** Keeps the scripts it was asked to run. */
struct RecordingRunner : ScriptRunner
{
    juce::String callHandler (const juce::String& handler, const juce::var&, const juce::String&, bool) override
    {
        calls.add (handler);
        return {};
    }

    // The label is kept in front of the script, so a test checks who asked for it too:
    // "scrolled()" asked for by "timerCallback" is stored as "timerCallback: scrolled()".
    void runScriptAsync (const juce::String& script, const juce::String& label) override { scripts.add (label + ": " + script); }

    juce::StringArray calls, scripts;
};

LayoutComponentStyle styleOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    LayoutComponentStyle style;

    for (const auto& [name, value] : properties)
        style.setProperty (name, value);

    return style;
}

/** A 200 x 100 element with "overflow" and a column of children 50 high, laid out. */
class Scrolling : public ::testing::Test
{
protected:
    Scrolling()
    {
        manager().setScriptRunner (&runner);
        const auto style = styleOf ({ { "overflow", "true" }, { "width", "200" }, { "height", "100" } });
        owner = std::make_unique<LayoutComponent> (nullptr, &style, nullptr, true);
        owner->setBounds (0, 0, 200, 100);
        // No pass lays out the owner itself, so its displayed size is set by hand next to its
        // bounds; rows of "100%" come out 200 wide.
        owner->displayedStyle.width.setValue (200);
        owner->displayedStyle.height.setValue (100);
    }

    ~Scrolling() override
    {
        // The element dies while the manager still exists. Left to the member's own destructor, it
        // would die after deleteInstance.
        owner.reset();
        LayoutManager::deleteInstance();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    // Adds the rows first and lays them out in one pass at the end; row i lands at y = 50 * i. The
    // width is a style text, so percentages work as well as numbers.
    void addRows (int count, const char* width)
    {
        const auto rowStyle = styleOf ({ { "width", width }, { "height", "50" }, { "yPositionning", "top" } });

        for (int i = 0; i < count; ++i)
            owner->addAndMakeVisible (new LayoutComponent (nullptr, &rowStyle, nullptr, true));

        manager().layoutChildren (1, owner.get(), true, false, true);
    }

    RecordingRunner runner;
    std::unique_ptr<LayoutComponent> owner;
};

TEST_F (Scrolling, ChildrenLiveInTheContentProxyWhichHoldsThemAll)
{
    ASSERT_NE (owner->getViewport(), nullptr);
    addRows (4, "100%");

    auto* proxy = owner->getContentProxy();
    EXPECT_EQ (proxy->getNumChildComponents(), 4);
    EXPECT_EQ (owner->getNumLayoutChildren(), 1 + 4) << "the viewport, then the rows";
    EXPECT_EQ (proxy->getComponentID(), "proxy");
    // The fourth row starts at 3 * 50 = 150, and the proxy grows to 4 * 50 = 200, twice the height
    // of its owner.
    EXPECT_EQ (proxy->getChildComponent (3)->getBounds(), juce::Rectangle<int> (0, 150, 200, 50));
    EXPECT_EQ (proxy->getHeight(), 200);
    EXPECT_EQ (owner->getChildrenBounds (false, false), juce::Rectangle<int> (0, 0, 200, 200));
}

TEST_F (Scrolling, RemovingAllChildrenEmptiesTheProxyAndKeepsTheViewport)
{
    addRows (3, "100%");
    // The manager looks the element up by name, and without a skin load nothing has named or
    // registered it yet.
    owner->setName ("owner");
    manager().registerComponent (owner.get());

    manager().removeAllChildren ("owner", 0);
    EXPECT_EQ (owner->getContentProxy()->getNumChildComponents(), 0);
    ASSERT_NE (owner->getViewport(), nullptr);
    EXPECT_EQ (owner->getViewport()->getViewedComponent(), owner->getContentProxy());
}

TEST_F (Scrolling, AProxyWithoutSizedChildrenKeepsTheViewportsSize)
{
    // Rows 50 high but 0 wide have no area: the children's bounds are then the empty rectangle,
    // not 0 x 150, and the proxy falls back to at least the viewport's size.
    addRows (3, "0");
    EXPECT_EQ (owner->getChildrenBounds (false, false), juce::Rectangle<int>());
    EXPECT_GE (owner->getContentProxy()->getWidth(), owner->getViewport()->getWidth());
    EXPECT_GE (owner->getContentProxy()->getHeight(), owner->getViewport()->getHeight());
}

TEST_F (Scrolling, AnimatedScrollsEndExactlyOnTheirTargetAndRunTheirScriptOnce)
{
    // Twelve rows make 600 of content over a window of 100, so offsets up to 500 can be reached
    // and the targets 100 and 400 are not cut short.
    addRows (12, "100%");
    owner->scrollToY (100, 0, "never");
    ASSERT_EQ (owner->getScrollY(), 100);

    // Already there: nothing starts, no script runs.
    owner->scrollToY (100, 300, "atOnce()");
    test_support::runMessageLoopFor (2 * LayoutComponent::scrollTickMs);
    EXPECT_TRUE (runner.scripts.isEmpty());

    juce::Array<int> seen;
    owner->scrollToY (400, 300, "scrolled()");
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
    {
        // The condition doubles as a probe: the positions it sees while waiting are checked below
        // for order and range.
        seen.add (owner->getScrollY());
        return ! runner.scripts.isEmpty();
    }, 30000));

    EXPECT_EQ (owner->getScrollY(), 400);
    EXPECT_EQ (runner.scripts, juce::StringArray ({ "timerCallback: scrolled()" }));

    for (int i = 1; i < seen.size(); ++i)
    {
        EXPECT_LE (seen[i - 1], seen[i]);
        // Subtracting the start turns the range 100 to 400 into 0 to 300, so a step before the
        // start or past the target fails.
        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (seen[i] - 100, 300)) << seen[i];
    }

    test_support::runMessageLoopFor (2 * LayoutComponent::scrollTickMs);
    EXPECT_EQ (runner.scripts.size(), 1);
}

TEST_F (Scrolling, ScrollBarsShowWhenTheContentOverflowsAndTakeTheirRoomFromThePadding)
{
    const auto style = styleOf ({ { "overflow", "true" }, { "overflow-visible", "true" } });
    LayoutComponent scrolled (nullptr, &style, nullptr, true);
    const auto rowStyle = styleOf ({ { "width", "100%" }, { "height", "50" }, { "yPositionning", "top" } });

    for (int i = 0; i < 5; ++i)
        scrolled.addAndMakeVisible (new LayoutComponent (nullptr, &rowStyle, nullptr, true));

    scrolled.displayedStyle.width.setValue (200);
    scrolled.displayedStyle.height.setValue (100);
    manager().layoutChildren (1, &scrolled, true, false, true);
    scrolled.setBounds (0, 0, 200, 100);

    EXPECT_TRUE (scrolled.getViewport()->isVerticalScrollBarShown());
    // The vertical bar, needed for 250 of rows in 100, gets its room as right padding; rows of
    // "100%" then fit beside it and call up no horizontal bar.
    EXPECT_EQ (scrolled.describedStyle.paddingRight.getValue(), 20);
    EXPECT_FALSE (scrolled.getViewport()->isHorizontalScrollBarShown());
}

TEST_F (Scrolling, WithoutOverflowThereIsNothingToScroll)
{
    const auto style = styleOf ({ { "overflow", "false" } });
    LayoutComponent plain (nullptr, &style, nullptr, true);
    EXPECT_EQ (plain.getViewport(), nullptr);

    // One jump and one animation are tried, as they take different ways; without a viewport
    // neither may move anything or run its script.
    plain.scrollToX (50, 0, "x()");
    plain.scrollToY (50, 100, "y()");
    test_support::runMessageLoopFor (2 * LayoutComponent::scrollTickMs);
    EXPECT_EQ (plain.getScrollX(), 0);
    EXPECT_EQ (plain.getScrollY(), 0);
    EXPECT_TRUE (runner.scripts.isEmpty());
}

} // namespace ScrollingTest
