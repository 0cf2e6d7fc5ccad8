/*
 * Tests a widget that draws a value as a meter, dial or moving bar. Settings arrive as parameters
 * or as named methods, and values as control values, which put the display on a shared timer that
 * repaints it at the next tick. The fixture replaces the widget's clock with a number the test
 * moves by hand, so animations and fading can be checked at exact moments. Only the timer itself
 * runs in real time, so tests about ticks run the message loop.
 */
#include "maquillage/widgets/MutualisedTimer.h"
#include "maquillage/widgets/StylableProgressComponent.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using control::ControlValue;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

class ProgressDisplay : public DisplayWidgetFixture
{
protected:
    StylableProgressComponent& progress (const juce::String& id)
    {
        auto* found = widget<StylableProgressComponent> (id);
        EXPECT_NE (found, nullptr) << id;
        // The display now reads the fixture's time, which stands still until a test changes it.
        // Fetching a display through here is what connects it.
        found->clockMs = [this] { return now; };
        return *found;
    }

    /** Runs the message loop until the shared timer has ticked the display off its list. */
    static bool tickedOff (StylableProgressComponent& display)
    {
        return test_support::runMessageLoopUntil ([&] { return ! display.isOnTimer(); });
    }

    // Time in milliseconds, shared by the displays a test has fetched.
    double now = 100000.0;
};

// There is one class for each shape the styles need: a flat meter, a square dial and a wide bar.
// The dial and the bar have a separate colour for each state, so a picture shows which state was
// drawn.
const char* const meterStyle = R"(<meter width="200" height="20" color="ff0000ff" xPositionning="left" yPositionning="top"/>
  <dial width="60" height="60" color="ffffffff" color-over="ff404040" color-active="ffff8000" color-active-over="ff00c0ff"
        color-disabled="ff202020" color-active-disabled="ff006080" xPositionning="left" yPositionning="top"/>
  <bar width="120" height="30" color-over="ff808080" color-active-over="ff00ff00" color-disabled="ff303030"
       color-active-disabled="ff008000" xPositionning="left" yPositionning="top"/>)";

TEST_F (ProgressDisplay, ReadsItsParamsAndMethods)
{
    // The second display ends with a style parameter that has no value, and the third lists its
    // upper colour range first, so the order read back must come from sorting.
    load (meterStyle, R"(
      <progress id="a" class="meter"><param name="style" value="VumeterH"/><param name="barCount" value="200"/></progress>
      <progress id="b" class="meter"><param name="style" value="vumeterh"/><param name="barCount" value="128"/><param name="style"/></progress>
      <progress id="c" class="meter"><param name="color" value="ffff0000" min="0.5" max="1"/><param name="color" value="ff00ff00" max="0.5"/></progress>)");

    EXPECT_EQ (progress ("a").getStyle(), StylableProgressComponent::vumeterH);
    // A count that is too large becomes 1 and is not cut down to 128, while 128 itself is still
    // accepted below.
    EXPECT_EQ (progress ("a").getBarCount(), 1) << "a count over 128 falls back to one";
    EXPECT_EQ (progress ("b").getStyle(), StylableProgressComponent::spinner) << "names are case-sensitive";
    EXPECT_EQ (progress ("b").getBarCount(), 128);

    auto& c = progress ("c");
    ASSERT_EQ (c.getColourRanges().size(), 2);
    EXPECT_EQ (c.getColourRanges()[0].colour, juce::Colour (0xff00ff00)) << "kept in ascending order";
    EXPECT_EQ (c.getColourRanges()[0].min, 0.0f) << "a missing bound is 0";

    // The old ranges are cleared first, so the two counted later come from the method calls alone.
    c.invokeMethod ("clearColors", {});
    // One call covers a plain number, a quoted number and a stray word, which must not spoil the
    // other fields.
    c.invokeMethod ("color", R"(min:0.2;max:"0.4";value:ff112233;junk)");
    c.invokeMethod ("color", "value:ff445566");
    c.invokeMethod ("style", "Clock");
    c.invokeMethod ("no such method", "x");
    ASSERT_EQ (c.getColourRanges().size(), 2);
    // A range given without bounds has 0 for both, so it comes before the one that ends at 0.4
    // although it was added later.
    EXPECT_EQ (c.getColourRanges()[0].colour, juce::Colour (0xff445566)) << "max 0 sorts first";
    EXPECT_FLOAT_EQ (c.getColourRanges()[1].max, 0.4f);
    EXPECT_EQ (c.getStyle(), StylableProgressComponent::clock);
}

TEST_F (ProgressDisplay, HostileNumbersLeaveTheAnimationsRunning)
{
    load (meterStyle, R"(<progress id="w" class="bar"><param name="style" value="Sinusoid"/><param name="barPeriod" value="nan"/>
                         <param name="color" value="ff00ff00" min="nan" max="inf"/></progress>)");
    auto& wave = progress ("w");
    ASSERT_EQ (wave.getColourRanges().size(), 1);
    // Bounds that are not finite are stored as 0, so the painting never meets them.
    EXPECT_EQ (wave.getColourRanges()[0].min, 0.0f);
    EXPECT_EQ (wave.getColourRanges()[0].max, 0.0f);

    for (const auto* period : { "0", "-5", "inf", "1e400", "junk" })
    {
        wave.invokeMethod ("barPeriod", period);
        // Each bad period is also used as a colour range's bounds, and the range stays for the
        // later rounds.
        wave.invokeMethod ("color", juce::String ("min:") + period + ";max:" + period + ";value:ff0000ff");
        // The clock moves on so that the snapshot paints a new phase of the animation with the bad
        // period in force.
        now += 37.0;
        snapshot (wave); // UBSan sees a NaN turned into pixels
    }

    for (const auto& range : wave.getColourRanges())
        EXPECT_TRUE (std::isfinite (range.min) && std::isfinite (range.max));
}

TEST_F (ProgressDisplay, ValueChangesRepaintOnceAtTheNextTickAndEqualValuesNotAtAll)
{
    load (meterStyle, R"(<progress id="m" class="meter"><param name="style" value="VumeterH"/></progress>)");
    auto& m = progress ("m");
    ASSERT_TRUE (m.isShowing());

    // The value goes in through the holder and must reach the display inside it. Setting it only
    // queues the display; the repaint belongs to the tick that takes it off the list.
    holder ("m")->setControlValue ({}, ControlValue::normal (0.5));
    EXPECT_EQ (m.getValue(), 0.5);
    EXPECT_TRUE (m.isOnTimer());
    EXPECT_TRUE (MutualisedTimer::getInstance().contains (&m));
    ASSERT_TRUE (tickedOff (m));

    // Doubles near 0.5 lie about 1.1e-16 apart, so this sum rounds to 0.5 itself and arrives as an
    // equal value.
    m.setControlValue ({}, ControlValue::normal (0.5 + 1e-17));
    EXPECT_FALSE (m.isOnTimer()) << "a change below the double epsilon is no change";

    m.setControlValue ({}, ControlValue::integer (3));
    EXPECT_EQ (m.getValue(), 0.5) << "other kinds are ignored";

    // A logic value switches the active state and is kept apart from the normal value.
    m.setControlValue ({}, ControlValue::logic (true));
    EXPECT_TRUE (m.isActiveNow());
}

TEST_F (ProgressDisplay, ShowsWhileTheStringMatchesItsTemplatedValue)
{
    load (meterStyle, R"(<progress id="p" class="meter"><param name="stringControlValue" value="deck {{n}}"/></progress>
                         <progress id="q" class="meter"/>)");
    auto& p = progress ("p");
    EXPECT_TRUE (p.hasTemplatePlaceholders());

    juce::StringPairArray values;
    values.set ("n", "1");
    // With n set to 1, the expected text becomes "deck 1", so "deck 2" hides the display and "deck
    // 1" shows it.
    p.applyTemplateArguments (values);

    p.setControlValue ({}, ControlValue::string ("deck 2"));
    EXPECT_FALSE (p.isShownNow());
    p.setControlValue ({}, ControlValue::string ("deck 1"));
    EXPECT_TRUE (p.isShownNow());

    // The template changes under the last text: the display hides at once.
    values.set ("n", "3");
    // The last text, "deck 1", is compared again with the new "deck 3", without waiting for
    // another control value.
    EXPECT_TRUE (p.applyTemplateArguments (values));
    EXPECT_FALSE (p.isShownNow());

    auto& q = progress ("q");
    q.setControlValue ({}, ControlValue::string ("anything"));
    EXPECT_TRUE (q.isShownNow()) << "without an expected string, texts show and hide nothing";
}

TEST_F (ProgressDisplay, LevelMeterStacksItsRangesAndFadesItsPeak)
{
    load (meterStyle, R"(<progress id="m" class="meter"><param name="style" value="VumeterH"/>
        <param name="color" value="ff00ff00" min="0" max="0.5"/><param name="color" value="ffff0000" min="0.5" max="1"/></progress>)");
    auto& m = progress ("m");
    // On a meter 200 pixels wide, 0.75 fills up to 150. Green covers 0 to 100 and red 100 to 150,
    // so the pixel at 170 is still empty and the peak mark stands at 150.
    m.setControlValue ({}, ControlValue::normal (0.75));

    auto picture = snapshot (m);
    EXPECT_EQ (picture.getPixelAt (50, 10), juce::Colour (0xff00ff00));
    EXPECT_EQ (picture.getPixelAt (120, 10), juce::Colour (0xffff0000));
    EXPECT_EQ (picture.getPixelAt (170, 10).getAlpha(), 0);
    EXPECT_TRUE (m.isPeakShown());
    EXPECT_EQ (picture.getPixelAt (150, 10), juce::Colour (0xffff0000).brighter (0.7f)) << "the peak is a lighter red";
    expectLooksLike (picture, "progress-meter-peak");

    // The level drops to 60 pixels, but the peak stays at 150 and fades over a second from the
    // last rise: 500 ms leave half of it.
    m.setControlValue ({}, ControlValue::normal (0.3));
    now += 500.0;
    picture = snapshot (m);
    EXPECT_NEAR (picture.getPixelAt (150, 10).getFloatAlpha(), 0.5f, 0.02f) << "half faded";

    // The total is now 1100 ms, past the full second, so the peak is gone and its pixel is empty
    // again.
    now += 600.0;
    picture = snapshot (m);
    EXPECT_FALSE (m.isPeakShown()) << "a second after the last rise";
    EXPECT_EQ (picture.getPixelAt (150, 10).getAlpha(), 0);
}

TEST_F (ProgressDisplay, DrawsEachStyleInEachState)
{
    const char* const styles[] = { "Spinner", "WaveBar", "Sinusoid", "Circle", "Pie", "SquarePie", "VumeterV",
                                   "Clock", "ClockWithActiveFirstBeat", "ClockWithInactiveHandStyle", "ClockWithoutHand",
                                   "Line", "TerminatedLine", "TerminatedArrow" };
    juce::String body;

    for (const auto* name : styles)
        body << "<progress id='" << name << "' class='" << (juce::String (name).startsWith ("Clock") || juce::String (name).endsWith ("Pie") || juce::String (name) == "Circle" || juce::String (name) == "Spinner" ? "dial" : "bar")
             << "'><param name='style' value='" << name << "'/><param name='barCount' value='4'/><param name='barPeriod' value='500'/></progress>";

    load (meterStyle, body);

    for (const auto* name : styles)
    {
        auto& display = progress (name);
        display.setBarPeriod (500.0); // restarts the animations at the fixed clock
        // At 120 ms into a period of 500 ms, the animation is 0.24 of the way through, so a moving
        // style is drawn away from its start.
        now += 120.0;
        expectLooksLike (snapshot (display), "progress-" + juce::String (name).toLowerCase() + "-no-value");
        // The second picture is taken at the same moment, so it differs from the first only by the
        // value and the active state.
        display.setControlValue ({}, ControlValue::normal (0.3));
        display.setControlValue ({}, ControlValue::logic (true));
        expectLooksLike (snapshot (display), "progress-" + juce::String (name).toLowerCase() + "-active");
        // The clock goes back so that each style starts at the same time, whatever its place in
        // the list.
        now -= 120.0;
    }
}

TEST_F (ProgressDisplay, ADisplayDeletedWhileOnTheTimerIsNeverTicked)
{
    load (meterStyle, R"(<progress id="m" class="meter"/><progress id="n" class="meter"/>)");
    auto& n = progress ("n");
    // Both displays wait for the same tick. The second one is there as proof: once it has been
    // ticked off, the timer has run after the first was deleted.
    progress ("m").setControlValue ({}, ControlValue::normal (0.5));
    n.setControlValue ({}, ControlValue::normal (0.5));
    // The holder is removed while its display is still on the timer's list, and the posted
    // messages run so that any deferred deletion is done before the tick is awaited.
    layout().removeComponent (holder ("m"), 0);
    test_support::runPostedMessages();
    EXPECT_TRUE (tickedOff (n)) << "the survivor ticks; the deleted display is not called (ASan sees it)";
}

} // namespace
