/*
 * Tests a pad whose pin stands for two values, X and Y. Presses and drags move the pin, the pin's
 * place sets two sliders, and the sliders' values go out to controls; incoming values take the
 * other way and move the pin without sending. The first fixture checks geometry and ranges with
 * the pad alone, and the second connects it to a deck's controls. X grows to the right and Y grows
 * upwards, while pixels count downwards, so Y is turned over between the two.
 */
#include "maquillage/widgets/StylablePadXY.h"
#include "tests/maquillage/widgets/ControlledSkinFixture.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"
#include "tests/support/MouseEvents.h"

using namespace maquillage;
using control::ControlValue;
using display_widget_fixture::ControlledSkinFixture;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

// The relative pin comes out as 20 by 20 as well: 10% of 200 and 20% of 100.
const char* const padStyle = R"(<area width="200" height="100" xPositionning="left" yPositionning="top" background-color="ff202020"/>
  <pin width="20" height="20" background-color="ffff8000"/><halfPin width="10%" height="20%"/>)";

// The addresses become attributes of the pad itself, while the parameters are placed after the pin
// as child elements.
juce::String padBody (const juce::String& params, const juce::String& addresses = {})
{
    return "<pad id='pad' class='area' " + addresses + "><pad-pin id='pin' class='pin'/>" + params + "</pad>";
}

class Pad : public DisplayWidgetFixture
{
protected:
    StylablePadXY& pad() { return *widget<StylablePadXY> ("pad"); }
    juce::Component& pin() { return pad().getPin(); }
};

TEST_F (Pad, CentresItsPinAndPlacesItFromValues)
{
    load (padStyle, padBody ("<param name='onScreenMinimumProportion' value='0.5'/>"));
    ASSERT_NE (widget<StylablePadXY> ("pad"), nullptr);
    ASSERT_TRUE (pad().hasPin());
    // The centred pin starts at (200 - 20) / 2 = 90 and (100 - 20) / 2 = 40.
    EXPECT_EQ (pin().getBounds(), juce::Rectangle<int> (90, 40, 20, 20));

    // With half the pin kept inside, a value puts the pin's centre at value times the size.
    pad().placePinX (0.25);
    EXPECT_EQ (pin().getBounds().getCentreX(), 50);
    // placePinY() counts from the top, so a control value has already been turned over when it
    // gets here: 1 arrives as 0.
    pad().placePinY (0.0);
    EXPECT_EQ (pin().getBounds().getCentreY(), 0) << "an incoming Y of 1 is the top";
    EXPECT_EQ (pad().getXSlider().getValue(), 0.5) << "placing sends nothing and changes no slider";
}

TEST_F (Pad, WithoutAProportionThePinLeavesThePadEntirely)
{
    // With no part of the pin kept inside, its left edge travels from -20 to 200: the pad's width
    // plus the pin's.
    load (padStyle, padBody (""));
    pad().placePinX (0.0);
    EXPECT_EQ (pin().getX(), -20);
    pad().placePinX (1.0);
    EXPECT_EQ (pin().getX(), 200);
}

TEST_F (Pad, SizesARelativePinFromThePad)
{
    load (padStyle, "<pad id='pad' class='area'><pad-pin id='pin' class='halfPin'/></pad>");
    EXPECT_EQ (pin().getWidth(), 20);
    EXPECT_EQ (pin().getHeight(), 20);
}

TEST_F (Pad, ClickAndDragMoveThePinAndKeepValuesInRange)
{
    load (padStyle, padBody ("<param name='onScreenMinimumProportion' value='0.5'/>"));
    // The first event only moves the pointer; the second presses, and the pin's centre jumps to
    // that point.
    send (pad(), { 100, 50 }, false);
    send (pad(), { 100, 50 }, true);
    EXPECT_EQ (pin().getBounds().getCentre(), juce::Point<int> (100, 50));

    // Far outside: half the pin stays inside, and the values stay within 0..1.
    for (const auto& far : { juce::Point<int> (5000, -4000), juce::Point<int> (-5000, 4000) })
    {
        // The button is still held from the press above, so these events continue one drag. Half
        // of a 20 pixel pin is 10, which gives the limits 10 and 190 across, and 10 and 90 down.
        send (pad(), far, true);
        EXPECT_GE (pin().getRight(), 10);
        EXPECT_LE (pin().getX(), 190);
        EXPECT_GE (pin().getBottom(), 10);
        EXPECT_LE (pin().getY(), 90);

        for (const auto* slider : { &pad().getXSlider(), &pad().getYSlider() })
        {
            EXPECT_TRUE (std::isfinite (slider->getValue()));
            EXPECT_GE (slider->getValue(), 0.0);
            EXPECT_LE (slider->getValue(), 1.0);
        }
    }

    send (pad(), { -5000, 4000 }, false);
    // The drag ends far to the left and below. The left edge is X 0, and the bottom is Y 0.
    EXPECT_EQ (pad().getXSlider().getValue(), 0.0);
    EXPECT_EQ (pad().getYSlider().getValue(), 0.0);
}

TEST_F (Pad, HostileParamsAndValuesLeaveItFiniteAndInRange)
{
    // These cover text that isn't a number, numbers outside 0..1, and 1e400, which is too large
    // for a double.
    const char* const proportions[] = { "nan", "inf", "-3", "7", "1e400", "junk" };

    for (const auto* proportion : proportions)
    {
        load (padStyle, padBody (juce::String ("<param name='onScreenMinimumProportion' value='") + proportion
                                 + "'/><param name='defaultPosition' value='nan,2'/>"));
        // A value that is not finite is ignored on either axis, so the pin is still centred at
        // (100, 50).
        pad().placePinX (std::numeric_limits<double>::quiet_NaN());
        pad().placePinY (std::numeric_limits<double>::infinity());
        EXPECT_EQ (pin().getBounds().getCentre(), juce::Point<int> (100, 50)) << proportion;

        drag (pad(), { { 3, 3 }, { 400, 300 }, { -400, -300 } });
        // The double click applies the default position, which is how the bad "nan,2" gets its
        // chance to reach the sliders.
        pad().mouseDoubleClick (test_support::mouseEventOn (pad()));

        for (const auto* slider : { &pad().getXSlider(), &pad().getYSlider() })
        {
            EXPECT_TRUE (std::isfinite (slider->getValue())) << proportion;
            EXPECT_GE (slider->getValue(), 0.0) << proportion;
            EXPECT_LE (slider->getValue(), 1.0) << proportion;
        }
    }
}

TEST_F (Pad, APadWithoutSizeTellsNoValue)
{
    load ("<area width='0' height='0'/><pin width='0' height='0'/>", padBody (""));
    // Moving the pin is what turns a place into values. Here the pad and the pin have no size, so
    // a plain division by the travel would be 0 / 0.
    pad().getPin().setTopLeftPosition (3, 4);
    EXPECT_TRUE (std::isfinite (pad().getXSlider().getValue()));
    EXPECT_TRUE (std::isfinite (pad().getYSlider().getValue()));
}

TEST_F (Pad, WithoutAPinElementShowsNoPin)
{
    load (padStyle, "<pad id='pad' class='area'><param name='defaultPosition' value='0.1,0.2'/></pad>");
    EXPECT_FALSE (pad().hasPin());
    // Without a pin, neither the default position nor the click reaches the sliders; either of
    // them would have made X other than 0.
    click (pad(), { 20, 20 });
    EXPECT_EQ (pad().getXSlider().getValue(), 0.0) << "nothing moves the sliders";
}

TEST_F (Pad, LooksLikeItsStyle)
{
    load (padStyle, padBody (""));
    expectLooksLike (snapshot (pad()), "pad-centred");
    // 0.9 lies to the right and 0.1 near the top, as placePinY() counts downwards.
    pad().placePinX (0.9);
    pad().placePinY (0.1);
    expectLooksLike (snapshot (pad()), "pad-top-right");
}

class PadControls : public ControlledSkinFixture
{
protected:
    /** A pad whose X and Y go out to the two controls and come in from their addresses. */
    void load (const control::ControlAddress& x, const juce::String& xAlias, const control::ControlAddress& y, const juce::String& yAlias)
    {
        // Both lists are split by a semicolon and read by position: the first address belongs to X
        // and the second to Y.
        const auto addresses = "controlAddressIn='" + x.toString() + ";" + y.toString() + "' onValueChangedControlAddressOut='"
                               + xAlias + ";" + yAlias + "'";
        loadSkin (padStyle, padBody ("<param name='onScreenMinimumProportion' value='0.5'/><param name='defaultPosition' value='0.25,0.75'/>",
                                     addresses));
    }

    StylablePadXY& pad() { return *widget<StylablePadXY> ("pad"); }
    void send (juce::Point<int> point, bool down) { sendTo ("pad", point, down); }
};

// The deck has one normal control: each test sends one axis to it.
TEST_F (PadControls, AClickSendsItsValuesAndIncomingStatesMoveThePin)
{
    load (deck.volume, "deck.volume", deck.tempo, "deck.tempo");
    // The point gives X = 150 / 200 = 0.75. The y of 25 is a quarter of the way down, so Y is also
    // 0.75.
    send ({ 150, 25 }, false);
    send ({ 150, 25 }, true);
    // Sent as the press moves the pin, before anything else runs: an incoming state delivered
    // before a later notification would take the place of the press's value.
    EXPECT_EQ (deck.received.joinIntoString (","), "volume=0.75");
    send ({ 150, 25 }, false);
    EXPECT_TRUE (received ("volume=0.75")) << deck.received.joinIntoString (",");

    // The list is emptied first, so whatever turns up later can only be an echo of the incoming
    // states.
    deck.received.clear();
    centre.postControlState (control::ControlState (deck.volume, ControlValue::normal (0.25)));
    centre.postControlState (control::ControlState (deck.tempo, ControlValue::normal (1.0)));
    // The volume of 0.25 puts the centre at 0.25 * 200 = 50, and the tempo of 1 puts it at the
    // top, y 0. The states arrive through the message loop, so the test waits for both.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad().getPin().getBounds().getCentre() == juce::Point<int> (50, 0); }, 60000))
        << pad().getPin().getBounds().toString();
    EXPECT_TRUE (deck.received.isEmpty()) << "incoming states send nothing back";
}

TEST_F (PadControls, ADoubleClickSendsTheDefaultPosition)
{
    // The axes are swapped so that the volume is on Y. The expected 0.75 is then the second half
    // of the default "0.25,0.75"; sending X by mistake would give 0.25.
    load (deck.tempo, "deck.tempo", deck.volume, "deck.volume");
    pad().getPin().mouseDoubleClick (test_support::mouseEventOn (pad().getPin()));
    EXPECT_TRUE (received ("volume=0.75")) << deck.received.joinIntoString (",");
}

TEST_F (PadControls, APressOfThePinIsAButtonClickForTheActionManager)
{
    load (deck.volume, "deck.volume", deck.tempo, "deck.tempo");
    pad().getPinHolder().clickAddressOut = "deck.reset";
    auto& pin = pad().getPin();
    // The pin's middle is converted to the pad's coordinates because send() takes points on the
    // pad. This local hides the fixture's member of the same name.
    const auto centre = pad().getLocalPoint (&pin, pin.getLocalBounds().getCentre());
    send (centre, false);
    send (centre, true);
    send (centre, false);
    EXPECT_TRUE (received ("reset")) << deck.received.joinIntoString (",");
}

} // namespace
