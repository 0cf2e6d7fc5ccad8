/*
 * Checks the two rotary sliders, one drawn from an image strip and one from drawables. The first
 * tests build bare knobs with initialise and look at angles, accepted value types, limits and
 * threads. The RotarySkin tests write their own pictures, load a skin that uses two control
 * addresses, and exchange values with the fixture's deck before comparing the drawn knob with a
 * reference picture. Values from the deck and from other threads arrive through the message loop,
 * so those tests wait for them.
 */
#include "maquillage/widgets/StylableDrawableRotarySliderComponent.h"
#include "maquillage/widgets/StylableImageRotarySliderComponent.h"
#include "tests/maquillage/widgets/SliderTestSupport.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/maquillage/widgets/WidgetSkinFixture.h"

#include <thread>

namespace
{

using control::ControlValue;
using maquillage::RotaryAngles;
using maquillage::StylableDrawableRotarySliderComponent;
using maquillage::StylableImageRotarySliderComponent;

TEST (RotarySlider, FramesFollowTheAngle)
{
    const auto pi = RotaryAngles::pi;
    // The expected frame is the share of a full turn times the frame count, cut to a whole number.
    // 1.2 pi is 0.6 of a turn, and 0.6 * 64 = 38.4 gives 38. 2.8 pi wraps to 0.8 pi, so 0.4 * 64 =
    // 25.6 gives 25, and -0.5 pi wraps to 1.5 pi, frame 3 of 4. A full turn stays on the last
    // frame, 63, and does not wrap to 0. No frames or a not-a-number angle give 0.
    const struct
    {
        float angle;
        int frames, expected;
    } cases[] = {
        { 1.2f * pi, 64, 38 }, { 2.8f * pi, 64, 25 }, { 2.0f * pi, 64, 63 }, { 0.0f, 64, 0 },
        { 0.5f * pi, 4, 1 },   { -0.5f * pi, 4, 3 },  { 1.0f, 0, 0 },        { std::numeric_limits<float>::quiet_NaN(), 64, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StylableImageRotarySliderComponent::frameIndexFor (c.angle, c.frames), c.expected) << c.angle << " " << c.frames;
}

TEST (RotarySlider, OnlyNormalValuesMoveTheKnob)
{
    StylableImageRotarySliderComponent knob;
    knob.initialise ({}, {}, nullptr, nullptr, nullptr);

    // Each of these would move the knob away from 0 if it were converted to a number, so a value
    // still at 0 shows that all three were ignored.
    for (const auto& value : { ControlValue::string ("0.9"), ControlValue::logic (true), ControlValue::integer (1) })
        knob.setControlValue ({}, value);

    EXPECT_EQ (knob.getValue(), 0.0);
    knob.setControlValue ({}, ControlValue::normal (0.5));
    EXPECT_DOUBLE_EQ (knob.getControlValue ({}).getNormal(), 0.5);
}

TEST (RotarySlider, AStartParamCentresTheArcWhateverTheStyleAngles)
{
    StylableDrawableRotarySliderComponent knob;
    auto style = maquillage::LayoutComponentStyle();
    style.setProperty ("button-angle-start", "1");
    style.setProperty ("button-angle-end", "3");
    // The parsed XML is a temporary that lives until the end of this statement, so the pointer is
    // valid just for the call to initialise.
    knob.initialise (style, {}, nullptr, nullptr, juce::parseXML (R"(<k><param name="start" value="0.5"/></k>)").get());
    // The style angles count in units of pi: the arc runs from 1 pi to 3 pi, and its middle is 2
    // pi. The start of the arc stays where the style put it.
    EXPECT_FLOAT_EQ (knob.getAngles().origin, 2.0f * RotaryAngles::pi);
    EXPECT_FLOAT_EQ (knob.getAngles().start, RotaryAngles::pi);
}

TEST (RotarySlider, GhostsAreHeldToTheRange)
{
    StylableImageRotarySliderComponent knob;
    knob.initialise ({}, {}, nullptr, nullptr, nullptr);
    knob.setGhostValue (7.0);
    EXPECT_EQ (knob.getGhostValue(), 1.0);
    // The ghost stands at 1.0 from the step before, so reading 0.0 shows that not-a-number is
    // replaced and not just ignored.
    knob.setGhostValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (knob.getGhostValue(), 0.0);
}

TEST (RotarySlider, HostileDragsAndWheelsNeverLeaveTheRange)
{
    StylableImageRotarySliderComponent image;
    image.initialise ({}, {}, nullptr, nullptr, nullptr);
    // The helper also checks the slider's final value, so something is tested even if no change is
    // announced.
    slider_test::expectOnlyValuesInRange (image);

    StylableDrawableRotarySliderComponent drawable;
    // The second knob gets extreme drag settings as well, so that the range must hold for them
    // together with the extreme input.
    drawable.initialise ({}, {}, nullptr, nullptr, juce::parseXML (R"(<k><param name="velocityBased" value="true">
        <param name="sensitivity" value="-1e308"/><param name="threshold" value="-5"/></param></k>)").get());
    slider_test::expectOnlyValuesInRange (drawable);
}

TEST (RotarySlider, AWorkerThreadsValueLandsOnlyOnTheMessageThread)
{
    StylableDrawableRotarySliderComponent knob;
    knob.initialise ({}, {}, nullptr, nullptr, nullptr);
    std::thread worker ([&] { knob.setSliderValue (0.75, juce::dontSendNotification); });
    // After the join the worker has certainly made its call. The value is still 0 because no
    // message has run on this thread yet.
    worker.join();
    EXPECT_EQ (knob.getValue(), 0.0);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.75);
}

//==================================================================================================

class RotarySkin : public widget_skin::WidgetSkinFixture
{
protected:
    RotarySkin()
    {
        // The pictures are written first so that they are in the folder when loadSkin reads the
        // skin.
        writeStrip();
        writeRing();
        writePointer();

        // The knob both sends and receives $volume, while the dial just receives $tempo.
        loadSkin (R"(<slider-rotary id="knob" class="knob" onValueChangedControlAddressOut="$volume" controlAddressIn="$volume"/>
                     <slider-rotary-drawable id="dial" class="dial" controlAddressIn="$tempo">
                       <param name="defaultPosition" value="0.25"/><param name="defaultPositionStyleClass" value="rested"/>
                     </slider-rotary-drawable>)");
    }

    /** Eight 20 by 20 frames side by side, each a different grey. */
    void writeStrip()
    {
        juce::Image strip (juce::Image::ARGB, 160, 20, true);
        juce::Graphics g (strip);

        for (int i = 0; i < 8; ++i)
        {
            // Grey rises in steps of 0.125 from 0 to 0.875, so a wrong frame shows as a wrong
            // shade. Each dot keeps 4 pixels clear on both sides of its frame: frame 3 covers x 60
            // to 80 and its dot 64 to 76.
            g.setColour (juce::Colour::greyLevel ((float) i / 8.0f));
            g.fillEllipse ((float) i * 20 + 4, 4, 12, 12);
        }

        // The stream writes out its buffer when it is destroyed at the end of the method, so the
        // file is complete before the next step.
        juce::FileOutputStream out (folder.getChildFile ("strip.png"));
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    /** A white bar from the centre up to twelve o'clock. */
    void writePointer()
    {
        juce::Image pointer (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (pointer);
        g.setColour (juce::Colours::white);
        // The bar spans x 18 to 22 and y 2 to 20, so it is centred on the middle of the 40 by 40
        // picture and ends there.
        g.fillRect (18, 2, 4, 18);
        juce::FileOutputStream out (folder.getChildFile ("pointer.png"));
        juce::PNGImageFormat().writeImageToStream (pointer, out);
    }

    /** Opaque in the middle, so the arcs show only as a ring. */
    void writeRing()
    {
        juce::Image ring (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (ring);
        g.setColour (juce::Colours::black);
        // A disc of 24 in a picture of 40 leaves a clear rim 8 pixels wide.
        g.fillEllipse (8, 8, 24, 24);
        juce::FileOutputStream out (folder.getChildFile ("ring.png"));
        juce::PNGImageFormat().writeImageToStream (ring, out);
    }
};

TEST_F (RotarySkin, ADragUpTurnsTheKnobAndTheCentreHearsIt)
{
    auto& knob = widget<StylableImageRotarySliderComponent> ("knob");
    ASSERT_TRUE (stateComesBack (deck.volume, ControlValue::normal (0.0), [&] { return knob.getValue() == 0.0; }));
    widget_pictures::expectLooksLikeReference (knob, "rotary-image-min");

    slider_test::drag (knob, { 20.0f, 30.0f }, { 20.0f, -200.0f });
    EXPECT_GT (knob.getValue(), 0.0);
    // The expected text is built from the knob's own value, because the test does not fix how far
    // this drag turns it.
    ASSERT_TRUE (deckReceived ("volume=" + juce::String (knob.getControlValue ({}).getNormal())));

    // Brings the knob to a known value for the picture, since the drag left it at one that is not
    // fixed.
    ASSERT_TRUE (stateComesBack (deck.volume, ControlValue::normal (0.5), [&] { return knob.getValue() == 0.5; }));
    widget_pictures::expectLooksLikeReference (knob, "rotary-image-half");
}

TEST_F (RotarySkin, TheDrawableKnobRestsInItsOwnStyleAtTheDefaultPosition)
{
    auto& dial = widget<StylableDrawableRotarySliderComponent> ("dial");
    ASSERT_TRUE (stateComesBack (deck.tempo, ControlValue::normal (0.25), [&] { return dial.getValue() == 0.25; }));
    EXPECT_TRUE (dial.isAtDefaultPosition());
    widget_pictures::expectLooksLikeReference (dial, "rotary-drawable-rested");

    dial.setControlValue ({}, ControlValue::normal (0.75));
    EXPECT_FALSE (dial.isAtDefaultPosition());
    // The ghost differs from the value of 0.75, so the two can be told apart in the picture.
    dial.setGhostValue (0.5);
    widget_pictures::expectLooksLikeReference (dial, "rotary-drawable-with-ghost");
}

} // namespace
