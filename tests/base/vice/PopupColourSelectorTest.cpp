/*
 * Drives a vice::PopupColourSelector inside a real desktop window and checks its popup, its swatch
 * and its change messages. The fixture calls mouseDown directly, so no real mouse input is needed
 * to open the popup. Colour changes and broadcasts arrive through the message loop, which is why
 * the tests run that loop before they read results.
 */
#include "base/vice/PopupColourSelector.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace popup_colour_selector_test
{

struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

/** A 120 x 20 colour field in a window on the screen. */
class PopupColourSelectorTest : public testing::Test
{
protected:
    // The starting colour is half transparent, so that one colour shows both outcomes: kept by an
    // ordinary field, dropped by an opaque-only one.
    explicit PopupColourSelectorTest (bool opaqueOnly = false) : field (opaqueOnly, juce::Colours::red.withAlpha (0.5f))
    {
        window.setBounds (50, 60, 200, 100);
        field.setBounds (10, 10, 120, 20);
        window.addAndMakeVisible (field);
        window.addToDesktop (0);
        window.setVisible (true);
        field.addChangeListener (&counter);
    }

    // The counter is the last member and is destroyed first, so the field must forget it before
    // that happens.
    ~PopupColourSelectorTest() override { field.removeChangeListener (&counter); }

    void click()
    {
        field.mouseDown (test_support::mouseEventOn (field));
    }

    // The window is declared before the field and therefore outlives it, so the field can still
    // leave its parent on destruction.
    juce::Component window;
    vice::PopupColourSelector field;
    ChangeCounter counter;
};

TEST_F (PopupColourSelectorTest, TwoClicksOpenAndCloseThePopupRightBelowTheField)
{
    // The field's screen position is (50 + 10, 60 + 10) = (60, 70). With its height of 20, the
    // popup starts at y = 90 and takes the field's width of 120.
    click();
    ASSERT_TRUE (field.isPopupShown());
    const auto* popup = field.getPopup();
    EXPECT_EQ (popup->getScreenBounds(), juce::Rectangle<int> (60, 90, 120, 200));
    EXPECT_EQ (field.getSelector()->getCurrentColour(), field.getCurrentColour());

    // An open popup follows its field: moving the window by (20, 20) moves it from (60, 90) to
    // (80, 110).
    window.setTopLeftPosition (70, 80);
    EXPECT_EQ (popup->getScreenBounds().getPosition(), juce::Point<int> (80, 110));

    click();
    EXPECT_FALSE (field.isPopupShown());
}

TEST_F (PopupColourSelectorTest, ThePopupClosesByItselfWhenTheMouseIsElsewhere)
{
    click();
    ASSERT_TRUE (field.isPopupShown());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return ! field.isPopupShown(); }, 20000));
}

TEST_F (PopupColourSelectorTest, AColourPickedInThePopupIsStoredAndBroadcast)
{
    click();
    // The field takes over the selector's colour by message, not within this call, hence the wait.
    // The later check asks for at least one change, as the number of messages is not part of the
    // rule.
    field.getSelector()->setCurrentColour (juce::Colours::green, juce::sendNotification);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return field.getCurrentColour() == juce::Colours::green; }));
    EXPECT_EQ (field.getDisplay().getColour(), juce::Colours::green);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return counter.changes >= 1; }));
}

TEST_F (PopupColourSelectorTest, TheSameColourAgainSendsNoChangeMessage)
{
    field.setCurrentColour (field.getCurrentColour(), true);
    // Delivering what is already posted makes the zero below meaningful; without it a wrongly sent
    // message could still be waiting.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.changes, 0);

    field.setCurrentColour (juce::Colours::blue, true);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return counter.changes == 1; }));
}

TEST_F (PopupColourSelectorTest, TheSwatchTextShowsAlphaWhenItIsEditable)
{
    EXPECT_EQ (field.getDisplay().getText(), "#80FF0000");
}

// The test framework creates fixtures without arguments, so the opaque-only variant needs a type
// of its own.
struct OpaqueColourSelectorTest : public PopupColourSelectorTest
{
    OpaqueColourSelectorTest() : PopupColourSelectorTest (true) {}
};

TEST_F (OpaqueColourSelectorTest, AnOpaqueOnlyFieldDropsTransparency)
{
    // Transparency is dropped from the constructor's colour as well as from later ones, and the
    // swatch text then has six digits instead of eight.
    EXPECT_EQ (field.getCurrentColour(), juce::Colours::red);
    field.setCurrentColour (juce::Colours::blue.withAlpha (0.25f), true);
    EXPECT_EQ (field.getCurrentColour(), juce::Colours::blue);
    EXPECT_EQ (field.getDisplay().getText(), "#0000FF");
}

} // namespace popup_colour_selector_test
