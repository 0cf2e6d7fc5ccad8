/*
 * Checks where a callout box lands around its target, what shape and hit area it gets, and when it
 * closes. The first tests build a box by hand around a plain content component and call
 * updatePosition with a target and an area to fit in, so the expected bounds can be worked out on
 * paper. The later ones load a skin whose button, edit and rotary slider each own a popover, and
 * open these through the widgets. Modality ends at once on closing, while hiding needs the message
 * loop to run, so closing is checked in two steps.
 */
#include "maquillage/widgets/StylableCalloutBox.h"
#include "maquillage/widgets/StylableDrawableRotarySliderComponent.h"
#include "maquillage/widgets/StylableEditComponent.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/maquillage/widgets/WidgetSkinFixture.h"

namespace
{

using namespace maquillage;

// True only for a single display with exactly this area. The size is tested first, so getReference
// (0) is not reached with an empty list. Placement also depends on the real displays, so tests
// with fixed coordinates skip themselves elsewhere.
bool onlyDisplayIs (juce::Rectangle<int> area)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    return displays.size() == 1 && displays.getReference (0).totalArea == area;
}

/** A box around a content of the given size, with the default paddings of 12. */
struct Box
{
    // Builds the box in the order it needs: content size, style properties, box, style applied,
    // then layout. A content of 176 by 76 gives 12 + 176 + 12 = 200 by 12 + 76 + 12 = 100.
    explicit Box (int contentWidth, int contentHeight, std::initializer_list<std::pair<const char*, const char*>> properties = {})
    {
        content.setSize (contentWidth, contentHeight);

        for (const auto& [name, value] : properties)
            style.setProperty (name, value);

        box = std::make_unique<StylableCalloutBox> (content, style);
        box->applyStyle (style, nullptr, false);
        // The content got its size before the box existed, so the box is told of it by hand here.
        box->childBoundsChanged (&content);
    }

    juce::Component content;
    LayoutComponentStyle style;
    // Declared last so that it is destroyed first, while the content and style it was built from
    // still exist.
    std::unique_ptr<StylableCalloutBox> box;
};

TEST (CalloutBox, AutomaticPlacementPicksTheSideNearestTheMiddle)
{
    if (! onlyDisplayIs ({ 0, 0, 1920, 1080 }))
        GTEST_SKIP() << "needs the test display of 1920 by 1080";

    Box b (176, 76);
    // With no side set in the style, the box goes to the right of the target, at x 500 + 50 = 550,
    // facing the middle of the area. Its centre is at y 140 and the tip at 110, the target's
    // centre: the box slides 30 towards the middle at 540 while the arrow stays on the target.
    b.box->updatePosition ({ 500, 100, 50, 20 }, { 0, 0, 1920, 1080 }, false);
    EXPECT_EQ (b.box->getBounds(), juce::Rectangle<int> (550, 90, 200, 100));
    EXPECT_EQ (b.box->getArrowTip(), juce::Point<float> (550.0f, 110.0f));

    // The arrow stands on the left side: the outline reaches x 0 only at the tip's height.
    EXPECT_TRUE (b.box->hitTest (1, 20));
    EXPECT_FALSE (b.box->hitTest (1, 3));
    // The arrow's side takes 12 of the 200, and the content is centred in the remaining 188: 12 +
    // 6 = 18.
    EXPECT_EQ (b.content.getX(), 12 + (200 - 176 - 12) / 2);
}

TEST (CalloutBox, TheArrowIsATriangleOfThePaddingAboveTheBody)
{
    if (! onlyDisplayIs ({ 0, 0, 1920, 1080 }))
        GTEST_SKIP() << "needs the test display of 1920 by 1080";

    Box b (176, 76, { { "yPositionning", "bottom" } });
    // Below the target the box is centred on it: x is 525 - 100 = 425, and y is the target's
    // bottom edge, 500 + 20 = 520.
    b.box->updatePosition ({ 500, 500, 50, 20 }, { 0, 0, 1920, 1080 }, false);
    ASSERT_EQ (b.box->getBounds(), juce::Rectangle<int> (425, 520, 200, 100));

    const auto shape = b.box->getOutline().getBounds();
    EXPECT_EQ (shape.getY(), 0.0f);
    EXPECT_TRUE (b.box->hitTest (100, 2));   // the tip
    // The base runs from x 88 to 112 where the body starts at y 12, so x 87 at y 11 is just
    // outside the triangle and just above the body.
    EXPECT_FALSE (b.box->hitTest (100 - 13, 11)); // beside the base of 24
    EXPECT_TRUE (b.box->hitTest (100, 13));
    EXPECT_EQ (b.content.getY(), 12 + (100 - 76 - 12) / 2);

    // A larger content makes a larger box, placed again.
    b.content.setSize (276, 76);
    // 276 + 24 = 300. Resizing the content is enough to trigger the new placement, and the tip
    // stays on the target.
    EXPECT_EQ (b.box->getWidth(), 300);
    EXPECT_EQ (b.box->getArrowTip(), juce::Point<float> (525.0f, 520.0f));
}

TEST (CalloutBox, ABoxPushedOffItsTargetHasNoShapeAndLetsClicksThrough)
{
    if (! onlyDisplayIs ({ 0, 0, 1920, 1080 }))
        GTEST_SKIP() << "needs the test display of 1920 by 1080";

    Box b (176, 76, { { "yPositionning", "top" } });
    // Above the target the box would start at 90 - 100 = -10, outside the area. It ends up at y 30
    // instead and covers the target, which spans 90 to 110, so there is no edge left for an arrow
    // to point from.
    b.box->updatePosition ({ 500, 90, 50, 20 }, { 0, 0, 1920, 1080 }, false);
    EXPECT_EQ (b.box->getY(), 30);
    EXPECT_TRUE (b.box->getOutline().isEmpty());
    // Even the middle of the box takes no click, since hit testing follows the empty outline.
    EXPECT_FALSE (b.box->hitTest (100, 50));

    // A box whose centre lies on no display is placed automatically instead.
    Box lost (176, 76, { { "xPositionning", "left" } });
    lost.box->updatePosition ({ -5000, 100, 50, 20 }, { 0, 0, 1920, 1080 }, false);
    // Only containment is checked, so the test does not depend on which side is picked.
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 1920, 1080).contains (lost.box->getBounds()));
}

TEST (CalloutBox, AModalBoxIgnoresEarlyClicksAndClosesOnALaterClickOutside)
{
    juce::Component window;
    window.setBounds (100, 100, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    juce::Component target;
    window.addAndMakeVisible (target);
    target.setBounds (20, 20, 40, 20);

    Box b (60, 30);
    b.box->showOn (target, nullptr, true);
    ASSERT_TRUE (b.box->isCurrentlyModal());

    // Puts the pointer outside both the window and the box, so that the attempt counts as a click
    // outside.
    juce::Desktop::setMousePosition ({ 5, 5 });
    b.box->inputAttemptWhenModal();
    EXPECT_TRUE (b.box->isCurrentlyModal()); // too early: the click that opened it

    const auto shown = juce::Time::getMillisecondCounter();
    // Waits out the period in which a fresh box ignores attempts. Messages keep running meanwhile,
    // and 2000 is the upper limit of the wait.
    test_support::runMessageLoopUntil ([&] { return juce::Time::getMillisecondCounter() - shown > 300; }, 2000);
    b.box->inputAttemptWhenModal();
    EXPECT_FALSE (b.box->isCurrentlyModal());
    // The box has already left its modal state here; it disappears only once the message loop has
    // run.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! b.box->isVisible(); }));
    EXPECT_FALSE (b.box->isOnDesktop());
}

//==================================================================================================

class PopoverSkin : public widget_skin::WidgetSkinFixture
{
protected:
    PopoverSkin()
    {
        // Three elements with one popover each, which the live instance count below relies on. The
        // dial's popover hides after 50 ms, which keeps its test short.
        loadSkin (R"(
          <button id="opener" class="pad">open<popover class="bubble"><block id="inside" class="pad">hello</block></popover></button>
          <edit id="field" class="field"><popover class="bubble"><block class="pad">help</block></popover></edit>
          <slider-rotary-drawable id="dial" class="dial"><param name="popoverHideTimeout" value="50"/>
            <popover class="bubble"><block class="pad">value</block></popover></slider-rotary-drawable>)");
        window.setTopLeftPosition (300, 300);
        window.addToDesktop (0);
        window.setVisible (true);
    }
};

TEST_F (PopoverSkin, APressOpensTheButtonsPopoverModallyAndItsElementsAreInTheSkin)
{
    auto& opener = widget<StylableImageButtonComponent> ("opener");
    ASSERT_NE (opener.getPopover(), nullptr);
    EXPECT_NE (layout().findComponent ("inside"), nullptr);

    // The current modifiers are shared by the whole process, so the left button is set just for
    // the press and cleared straight after it.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    press (opener);
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_TRUE (opener.getPopover()->getBox().isCurrentlyModal());
    widget_pictures::expectLooksLikeReference (opener.getPopover()->getBox(), "callout-below-button");
}

TEST_F (PopoverSkin, PopoversCloseAndGoWithTheirOwners)
{
    auto& opener = widget<StylableImageButtonComponent> ("opener");
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    press (opener);
    juce::ModifierKeys::currentModifiers = {};

    auto& field = widget<StylableEditComponent> ("field");
    // All three popovers exist from loading on, though only the button's has been opened.
    EXPECT_EQ (Popover::getLiveInstanceCount(), 3);
    ASSERT_TRUE (opener.getPopover()->isShowing());

    // The skin is torn down while a popover is still open and modal. The posted messages must run
    // before counting, so that deferred clean-up has happened.
    LayoutManager::deleteInstance();
    test_support::runPostedMessages();
    juce::ignoreUnused (field);
    EXPECT_EQ (Popover::getLiveInstanceCount(), 0);
    EXPECT_EQ (StylableCalloutBox::getLiveInstanceCount(), 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (PopoverSkin, AnEditOpensItsPopoverOnADoubleClickAndHidingItClosesIt)
{
    auto& field = widget<StylableEditComponent> ("field");
    // Calls through juce::Component, whose mouseDoubleClick is public; the virtual call still
    // reaches the edit's own handler.
    static_cast<juce::Component&> (field).mouseDoubleClick (test_support::mouseEventOn (field, { 5.0f, 5.0f }, 2));
    auto& box = field.getPopover()->getBox();
    ASSERT_TRUE (box.isCurrentlyModal());

    const auto shown = juce::Time::getMillisecondCounter();
    test_support::runMessageLoopUntil ([&] { return juce::Time::getMillisecondCounter() - shown > 300; }, 2000);
    // Moves the pointer far from the box once the early period is over, so that only the hiding of
    // the field is left to close it.
    juce::Desktop::setMousePosition ({ 1900, 1000 });
    field.setVisible (false);
    EXPECT_FALSE (box.isCurrentlyModal());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! box.isVisible(); }));
}

TEST_F (PopoverSkin, TheKnobsPopoverShowsWhileItsValueChanges)
{
    auto& dial = widget<StylableDrawableRotarySliderComponent> ("dial");
    ASSERT_NE (dial.getPopover(), nullptr);
    // The popover appears even though the value is set without notification. It is not modal, so
    // it does not block input while a value is being changed.
    dial.setSliderValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (dial.getPopover()->isShowing());
    EXPECT_FALSE (dial.getPopover()->getBox().isCurrentlyModal());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! dial.getPopover()->isShowing(); }));
}

} // namespace
