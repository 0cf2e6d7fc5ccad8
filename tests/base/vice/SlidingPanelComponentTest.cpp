/*
 * Checks a vice::SlidingPanelComponent, which lays its panels side by side on a strip and moves
 * that strip behind a clip component. The Panels helper builds one with up to four plain
 * components and reaches the clip, the strip and the dots through the child components. Button
 * clicks and slides finish in the message loop, so the tests wait for the new index or for the
 * animator before they compare bounds. The cases cover the navigation styles, listeners, layout,
 * panel ownership and closing a parent dialog.
 */
#include "base/vice/SlidingPanelComponent.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace sliding_panel_component_test
{

using Sliding = vice::SlidingPanelComponent;

// Keeps the whole history of indexes, so tests can check the number and order of calls as well as
// the last one.
struct Recorder : public Sliding::Listener
{
    void slidingPanelChanged (int index) override { indexes.push_back (index); }
    std::vector<int> indexes;
};

struct Panels
{
    // The panels are added as not owned, since they are members of this struct. The fourth
    // component stays free for tests that insert a panel of their own, and count must not exceed
    // 4.
    explicit Panels (int style, int count = 3, bool hides = false) : sliding (style)
    {
        sliding.setHidesUnavailableButtons (hides);
        sliding.setSize (300, 200);
        sliding.setAnimationDuration (20);

        for (int i = 0; i < count; ++i)
            sliding.addPanel ("panel" + juce::String (i), &components[i], false);
    }

    // Both lookups rely on child order: the clip has to stay the first child of the sliding
    // component, and the strip the first child of the clip.
    juce::Component& clip() { return *sliding.getChildComponent (0); }
    juce::Component& strip() { return *clip().getChildComponent (0); }

    // Lists the dots in child order. The pointers still belong to the sliding component, so they
    // are valid only while their panels exist.
    std::vector<Sliding::DotButton*> dots()
    {
        std::vector<Sliding::DotButton*> found;
        for (auto* child : sliding.getChildren())
            if (auto* dot = dynamic_cast<Sliding::DotButton*> (child))
                found.push_back (dot);
        return found;
    }

    // Returns at once when no slide is running, so it can also follow a change without animation.
    void waitForSlide()
    {
        ASSERT_TRUE (test_support::runMessageLoopUntil (
            [this] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&strip()); }));
    }

    // Declared before the sliding component and therefore destroyed after it, so the panels still
    // exist while it takes itself apart.
    juce::Component components[4];
    Sliding sliding;
};

TEST (SlidingPanelComponent, FirstPanelIsShownAtOnceAndNamesAreUnique)
{
    Panels panels (Sliding::dotNavigation, 0);
    Recorder recorder;
    panels.sliding.addListener (&recorder);
    // Adding a listener calls it straight away; -1 is the index without panels.
    EXPECT_EQ (recorder.indexes, std::vector<int> { -1 }) << "told the current index when added";

    // The first panel becomes current by itself and without a slide, so the strip is already at 0
    // without any waiting.
    EXPECT_EQ (panels.sliding.addPanel ("a", &panels.components[0], false), 0);
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 0);
    EXPECT_EQ (panels.strip().getX(), 0);
    EXPECT_TRUE (panels.components[0].isEnabled());
    EXPECT_EQ (recorder.indexes, (std::vector<int> { -1, 0 }));

    EXPECT_EQ (panels.sliding.addPanel ("b", &panels.components[1], false), 1);
    EXPECT_FALSE (panels.components[1].isEnabled());
    // A known name returns the index of the existing panel, here 0, and the new component is not
    // added: the count stays at 2.
    EXPECT_EQ (panels.sliding.addPanel ("a", &panels.components[2], false), 0);
    EXPECT_EQ (panels.dots().size(), 2u) << "no second dot for a name already present";
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 0) << "later additions keep the shown panel";
    EXPECT_EQ (panels.sliding.getNumPanels(), 2);

    panels.sliding.removeListener (&recorder);
}

TEST (SlidingPanelComponent, ShowPanelSlidesAndNotifiesFromTheLastListener)
{
    Panels panels (Sliding::sideArrows);
    Recorder first, second;
    std::vector<Recorder*> order;
    // Two recorders alone could not show who was called first, so these wrappers also enter
    // themselves in one shared list.
    struct Ordered : public Sliding::Listener
    {
        Ordered (std::vector<Recorder*>& o, Recorder& r) : order (o), recorder (r) {}
        void slidingPanelChanged (int index) override { order.push_back (&recorder); recorder.slidingPanelChanged (index); }
        std::vector<Recorder*>& order;
        Recorder& recorder;
    } orderedFirst (order, first), orderedSecond (order, second);
    panels.sliding.addListener (&orderedFirst);
    panels.sliding.addListener (&orderedSecond);
    // Removes the entries that adding the two listeners has just made.
    order.clear();

    panels.sliding.showPanel (2);
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&panels.strip()));
    EXPECT_FALSE (panels.components[0].isEnabled());
    EXPECT_TRUE (panels.components[2].isEnabled());
    EXPECT_EQ (order, (std::vector<Recorder*> { &second, &first }));
    panels.waitForSlide();
    // The arrows take 30 on either side, which leaves a clip 300 - 60 = 240 wide. Three panels
    // make a strip of 720, and showing index 2 moves it to -2 * 240 = -480.
    EXPECT_EQ (panels.strip().getBounds(), juce::Rectangle<int> (-480, 0, 720, 200));

    order.clear();
    panels.components[2].setEnabled (false);
    panels.sliding.showPanel (2);
    EXPECT_TRUE (order.empty()) << "the current index again: no notification";
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (&panels.strip()));
    EXPECT_TRUE (panels.components[2].isEnabled()) << "but the panel is enabled again";

    // Indexes outside 0 to 2 are ignored and do not move to the nearest panel.
    panels.sliding.showPanel (3);
    panels.sliding.showPanel (-1);
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 2);

    panels.sliding.removeListener (&orderedFirst);
    panels.sliding.removeListener (&orderedSecond);
}

TEST (SlidingPanelComponent, NavigationButtonsFollowTheCurrentPanel)
{
    for (const auto hides : { false, true })
    {
        Panels panels (Sliding::sideArrows, 3, hides);
        // Reads the state that the chosen mode changes: visibility when unavailable buttons are
        // hidden, otherwise the enabled flag. It also checks that the other state stays on, so a
        // button that is both hidden and disabled fails.
        const auto active = [hides] (juce::Button* button)
        {
            EXPECT_EQ (hides ? button->isEnabled() : button->isVisible(), true) << "the other state stays on";
            return hides ? button->isVisible() : button->isEnabled();
        };
        auto* next = panels.sliding.getNextButton();
        auto* back = panels.sliding.getBackButton();
        EXPECT_TRUE (active (next));
        EXPECT_FALSE (active (back));

        // triggerClick() only posts the click, so the index has to be awaited before the next one.
        next->triggerClick();
        test_support::runMessageLoopUntil ([&] { return panels.sliding.getCurrentIndex() == 1; });
        next->triggerClick();
        test_support::runMessageLoopUntil ([&] { return panels.sliding.getCurrentIndex() == 2; });
        EXPECT_EQ (panels.sliding.getCurrentIndex(), 2);
        EXPECT_FALSE (active (next)) << "at the last panel";
        EXPECT_TRUE (active (back));

        back->triggerClick();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return panels.sliding.getCurrentIndex() == 1; }));
        panels.waitForSlide();
    }
}

TEST (SlidingPanelComponent, BackToFirstReturnsToTheFirstPanelFromAnyDepth)
{
    Panels panels (Sliding::backToFirstHeader);
    EXPECT_EQ (panels.sliding.getBackButton()->getButtonText(), TRANS ("BACK"));
    // Starting at index 2 tells this style apart from one that goes back a single panel, which
    // would stop at 1.
    panels.sliding.showPanel (2);
    panels.waitForSlide();

    panels.sliding.getBackButton()->triggerClick();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return panels.sliding.getCurrentIndex() == 0; }));
    panels.waitForSlide();
}

// One expected arrangement of three panels in 300 x 200. A back or next rectangle without width
// means that the button is not checked.
struct Layout
{
    int style, shownIndex;
    juce::Rectangle<int> clip, back, next;
};

// The header is 30 high and is shown only when there is a way back. At index 0 the clip keeps the
// full height of 200 and the back button has height 0; at later indexes the clip starts at y = 30
// and is 170 high.
const Layout layouts[] = {
    { Sliding::noNavigation, 1, { 0, 0, 300, 200 }, {}, {} },
    { Sliding::sideArrows, 1, { 30, 0, 240, 200 }, { 0, 0, 30, 200 }, { 270, 0, 30, 200 } },
    { Sliding::titledHeader, 0, { 0, 0, 300, 200 }, { 0, 0, 30, 0 }, {} },       // no way back: no header
    { Sliding::titledHeader, 1, { 0, 30, 300, 170 }, { 0, 0, 30, 30 }, {} },
    { Sliding::backToFirstHeader, 0, { 0, 0, 300, 200 }, { 0, 0, 60, 0 }, {} },
    { Sliding::backToFirstHeader, 2, { 0, 30, 300, 170 }, { 0, 0, 60, 30 }, {} },
};

class SlidingPanelLayout : public testing::TestWithParam<Layout> {};

TEST_P (SlidingPanelLayout, PlacesClipButtonsAndPanels)
{
    const auto& c = GetParam();
    Panels panels (c.style);
    // Without a duration the panel change needs no slide, so the bounds can be compared in their
    // final state.
    panels.sliding.setAnimationDuration (0);
    panels.sliding.showPanel (c.shownIndex);
    panels.waitForSlide();

    EXPECT_EQ (panels.clip().getBounds(), c.clip);
    // The strip moves left by one clip width per index: with side arrows at index 1 it lies at x =
    // -240 and is 720 wide, and panel 1 lies at 240 within it.
    EXPECT_EQ (panels.strip().getBounds(), juce::Rectangle<int> (-c.shownIndex * c.clip.getWidth(), 0,
                                                                   3 * c.clip.getWidth(), c.clip.getHeight()));
    EXPECT_EQ (panels.components[1].getBounds(), c.clip.withPosition (c.clip.getWidth(), 0));

    // Tests the width alone, because a hidden header gives a back button of 30 x 0 that still has
    // to be checked. An isEmpty() test would skip it.
    if (c.back.getWidth() > 0)
    {
        EXPECT_EQ (panels.sliding.getBackButton()->getBounds(), c.back);
    }

    if (c.next.getWidth() > 0)
    {
        EXPECT_EQ (panels.sliding.getNextButton()->getBounds(), c.next);
    }
}

// Uses the row number as the test name, which is unique and made of characters the framework
// accepts.
INSTANTIATE_TEST_SUITE_P (Styles, SlidingPanelLayout, testing::ValuesIn (layouts),
                          [] (const auto& info) { return std::to_string (info.index); });

TEST (SlidingPanelComponent, TitledHeaderMakesRoomForItsLeftComponentAndTitle)
{
    Panels panels (Sliding::titledHeader, 1);
    panels.sliding.setPanelTitle (0, "Browser");
    // There is one panel only, so title 5 has no place: setting it does nothing and reading it
    // gives an empty text.
    panels.sliding.setPanelTitle (5, "ignored");
    EXPECT_EQ (panels.sliding.getPanelTitle (0), "Browser");
    EXPECT_EQ (panels.sliding.getPanelTitle (5), "");

    // The left component passes to the sliding component, so a plain pointer is kept to look at it
    // later. With it the header is shown even at the first panel, where the table above has none.
    auto left = std::make_unique<juce::Component>();
    auto* leftPointer = left.get();
    EXPECT_EQ (panels.sliding.setHeaderLeftComponent (std::move (left)), nullptr);
    panels.sliding.resized();
    EXPECT_EQ (leftPointer->getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    EXPECT_EQ (panels.clip().getBounds(), juce::Rectangle<int> (0, 30, 300, 170)) << "panels start below the header";

    juce::Label* label = nullptr;
    for (auto* child : panels.sliding.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Browser");
    // The title starts after the back button and the left component, 30 + 30 = 60, and takes the
    // remaining 240.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (60, 0, 240, 30));

    // The returned pointer owns the component again and keeps it alive for the checks below.
    auto previous = panels.sliding.setHeaderLeftComponent (nullptr);
    EXPECT_EQ (previous.get(), leftPointer) << "handed back, not deleted";
    EXPECT_EQ (leftPointer->getParentComponent(), nullptr);
}

TEST (SlidingPanelComponent, DotsStandForTheirPanelsAfterInsertionAndRemoval)
{
    Panels panels (Sliding::dotNavigation, 3);
    // The pointers are taken once and used across the insertion and removal, which shows that the
    // dots of the other panels are kept and not built anew.
    const auto dots = panels.dots();
    ASSERT_EQ (dots.size(), 3u);
    EXPECT_TRUE (dots[0]->isVisible());
    // Band 40 high at the bottom; three dots of 20 centred in 300.
    EXPECT_EQ (dots[0]->getBounds(), juce::Rectangle<int> (120, 170, 20, 20));
    // The three dots need 60 of 300, so they start at (300 - 60) / 2 = 120 and the third lies at
    // 160. The band begins at y = 160, and centring 20 in 40 gives 170.
    EXPECT_EQ (dots[2]->getBounds(), juce::Rectangle<int> (160, 170, 20, 20));

    // The last argument is the position to insert at. It shifts the panel behind dots[2] from 2 to
    // 3, so the click below has to lead to 3.
    EXPECT_EQ (panels.sliding.addPanel ("first", &panels.components[3], false, 0), 0);
    EXPECT_EQ (dots[0]->getIndex(), 1) << "the dots after an insertion move up with their panels";

    dots[2]->triggerClick();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return panels.sliding.getCurrentIndex() == 3; }));
    panels.waitForSlide();

    // Three panels are left and the current index 3 no longer exists, so it becomes 2. That is the
    // same panel as before, now one place further left.
    panels.sliding.removePanel ("first");
    EXPECT_EQ (dots[2]->getIndex(), 2);
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 2) << "at or past the count: the last panel";
    EXPECT_EQ (panels.sliding.indexOfPanel ("panel2"), 2);
    EXPECT_EQ (panels.sliding.indexOfPanel ("first"), -1);
}

TEST (SlidingPanelComponent, RemovingDeletesOnlyOwnedComponents)
{
    Sliding sliding (Sliding::noNavigation);
    juce::Component kept;
    // A SafePointer turns null when its component is deleted, which makes the deletion visible
    // without touching freed memory.
    juce::Component::SafePointer<juce::Component> owned (new juce::Component());
    sliding.addPanel ("kept", &kept, false);
    sliding.addPanel ("owned", owned.getComponent(), true);
    juce::Component::SafePointer<juce::Component> ownedAtEnd (new juce::Component());
    {
        Sliding other (Sliding::noNavigation);
        other.addPanel ("end", ownedAtEnd.getComponent(), true);
    }
    EXPECT_EQ (ownedAtEnd, nullptr) << "destruction deletes owned components";

    // Index 1 is removed first, so that the kept panel still has index 0 in the next call.
    sliding.removePanel (1);
    EXPECT_EQ (owned, nullptr);
    sliding.removePanel (0);
    EXPECT_EQ (kept.getParentComponent(), nullptr) << "a kept component leaves the strip";
    EXPECT_EQ (sliding.getCurrentIndex(), -1);
    // No panel is left, so this call must have no effect.
    sliding.removePanel (0);

    juce::Component::SafePointer<juce::Component> deletedElsewhere (new juce::Component());
    sliding.addPanel ("gone", deletedElsewhere.getComponent(), true);
    // The panel is registered as owned, but its component is already gone. removeAllPanels() must
    // still empty the list and must not delete it a second time.
    delete deletedElsewhere.getComponent();
    sliding.removeAllPanels();
    EXPECT_EQ (sliding.getNumPanels(), 0);
}

TEST (SlidingPanelComponent, CloseParentDialogEndsItsModalState)
{
    // The last argument keeps the dialog off the desktop; it can still become modal.
    juce::DialogWindow dialog ("Dialog", juce::Colours::black, true, false);
    Sliding sliding (Sliding::noNavigation);
    sliding.setSize (100, 100);
    // Not owned by the dialog, because the sliding component lives on the stack and must not be
    // deleted by it.
    dialog.setContentNonOwned (&sliding, true);
    dialog.setVisible (true);
    dialog.enterModalState();
    ASSERT_TRUE (dialog.isCurrentlyModal());

    sliding.closeParentDialog();
    EXPECT_FALSE (dialog.isCurrentlyModal());
    EXPECT_FALSE (sliding.isVisible());
    dialog.clearContentComponent();
}

} // namespace sliding_panel_component_test
