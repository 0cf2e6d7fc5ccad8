/*
 * Tests the image-based linear sliders in two ways. The fixture tests load a skin and follow a
 * value both ways between slider and deck, and compare the drawing with reference pictures. The
 * plain tests initialise a slider directly from a piece of XML, to check its parameters, extreme
 * numbers and values sent from another thread.
 */
#include "maquillage/widgets/StylableImageLinearSliderComponentHorizontal.h"
#include "maquillage/widgets/StylableImageLinearSliderComponentVertical.h"
#include "tests/maquillage/widgets/SliderTestSupport.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/maquillage/widgets/WidgetSkinFixture.h"

#include <thread>

namespace
{

using control::ControlValue;
using maquillage::StylableImageLinearSliderComponent;
using maquillage::StylableImageLinearSliderComponentHorizontal;

// The first slider both sends to and listens on the same address, so a state coming from the deck
// can move the thumb that also sends drags.
const char* const sliders = R"(
  <slider-horizontal id="volume" class="fader" onValueChangedControlAddressOut="$volume" controlAddressIn="$volume">
    <param name="defaultPosition" value="0.5"/>
    <param name="defaultPositionStyleClass" value="centred"/>
  </slider-horizontal>
  <slider-vertical id="upright" class="upright"><param name="invert" value="true"/></slider-vertical>
)";

class LinearSliderSkin : public widget_skin::WidgetSkinFixture
{
protected:
    LinearSliderSkin()
    {
        // The pictures are written before the skin is loaded, so that they are already in the
        // folder when it is read.
        writePicture ("thumb.png", 10, 20, juce::Colours::orange);
        writePicture ("thumb-over.png", 10, 20, juce::Colours::yellow);
        loadSkin (sliders);
    }
};

TEST_F (LinearSliderSkin, ADragSendsTheProportionAndStatesMoveTheThumb)
{
    auto& volume = widget<StylableImageLinearSliderComponent> ("volume");
    ASSERT_EQ (volume.getWidth(), 200);
    ASSERT_TRUE (stateComesBack (deck.volume, ControlValue::normal (0.0), [&] { return volume.getValue() == 0.0; }));
    widget_pictures::expectLooksLikeReference (volume, "slider-horizontal-min");

    slider_test::drag (volume, { 5.0f, 10.0f }, { 100.0f, 10.0f });
    // The expected message is built from the slider's own value, so the text has to match exactly,
    // while the position itself is only required to lie near the middle.
    ASSERT_TRUE (deckReceived ("volume=" + juce::String (volume.getControlValue ({}).getNormal())));
    EXPECT_GT (volume.getValue(), 0.3);
    EXPECT_LT (volume.getValue(), 0.7);

    ASSERT_TRUE (stateComesBack (deck.volume, ControlValue::normal (1.0), [&] { return volume.getValue() == 1.0; }));
    volume.setGhostValue (0.25);
    widget_pictures::expectLooksLikeReference (volume, "slider-horizontal-max-with-ghost");
}

TEST_F (LinearSliderSkin, TheDefaultPositionHasItsOwnStyle)
{
    auto& volume = widget<StylableImageLinearSliderComponent> ("volume");
    // Matches the defaultPosition param of 0.5, which switches the style; 0.6 below switches it
    // back.
    volume.setSliderValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (volume.isShowingDefaultPositionStyle());
    widget_pictures::expectLooksLikeReference (volume, "slider-horizontal-default");

    volume.setSliderValue (0.6, juce::dontSendNotification);
    EXPECT_FALSE (volume.isShowingDefaultPositionStyle());
}

TEST_F (LinearSliderSkin, VerticalSlidersGrowUpwardsAndInvertTheirValue)
{
    auto& upright = widget<StylableImageLinearSliderComponent> ("upright");
    EXPECT_TRUE (upright.isVertical());

    // Inverting works both ways: 0.2 comes in and is kept as 1 - 0.2 = 0.8, and reading it as a
    // control value gives 0.2 again. The tolerance allows for rounding.
    upright.setControlValue ({}, ControlValue::normal (0.2));
    EXPECT_NEAR (upright.getValue(), 0.8, 1e-9);
    EXPECT_NEAR (upright.getControlValue ({}).getNormal(), 0.2, 1e-9);

    // The y of a thumb position is its top edge, so the lowest position is the slider's height
    // less the thumb's height, and not the height itself.
    const auto bottom = upright.thumbPosition (0.0), top = upright.thumbPosition (1.0);
    EXPECT_EQ (top.y, 0);
    EXPECT_EQ (bottom.y, upright.getHeight() - 40); // the 10 by 20 thumb scaled to the slider's width
    widget_pictures::expectLooksLikeReference (upright, "slider-vertical");
}

TEST (LinearSlider, PositionParameterSetsValueAndDoubleClickReturn)
{
    StylableImageLinearSliderComponentHorizontal slider;
    // The parsed element lives only until the end of this statement, so initialise() has to take
    // what it needs from it during the call.
    slider.initialise ({}, {}, nullptr, nullptr, juce::parseXML (R"(<slider-horizontal><param name="position" value="0.25"/></slider-horizontal>)").get());
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 0.25);
    EXPECT_DOUBLE_EQ (slider.getGhostValue(), 0.25);

    StylableImageLinearSliderComponent other;
    // A tag that names neither direction leaves the base class horizontal.
    other.initialise ({}, {}, nullptr, nullptr, juce::parseXML ("<slider-sideways/>").get());
    EXPECT_TRUE (other.isHorizontal());
}

TEST (LinearSlider, HostileValuesNeverLeaveTheRange)
{
    maquillage::StylableImageLinearSliderComponentHorizontal slider;
    // A NaN compares false with both ends of a range, so a limit made of plain comparisons could
    // let it through.
    slider.initialise ({}, {}, nullptr, nullptr, juce::parseXML (R"(<slider-horizontal>
        <param name="position" value="nan"/><param name="interval" value="-1"/></slider-horizontal>)").get());
    slider_test::expectOnlyValuesInRange (slider);
}

TEST (LinearSlider, VelocityDragsStayInRange)
{
    maquillage::StylableImageLinearSliderComponentHorizontal slider;
    // Sensitivity and offset are nested inside the velocityBased param, not placed beside it. A
    // huge factor and an infinite offset must still give values within the range.
    slider.initialise ({}, {}, nullptr, nullptr, juce::parseXML (R"(<slider-horizontal><param name="velocityBased" value="true">
        <param name="sensitivity" value="1e300"/><param name="offset" value="inf"/></param></slider-horizontal>)").get());
    slider_test::expectOnlyValuesInRange (slider);
}

TEST (LinearSlider, ValuesFromOtherThreadsArriveInOrder)
{
    maquillage::StylableImageLinearSliderComponentHorizontal slider;
    slider.initialise ({}, {}, nullptr, nullptr, nullptr);

    std::thread engine ([&]
                        {
                            for (int i = 0; i <= 10; ++i)
                                slider.setControlValue ({}, ControlValue::normal (i / 10.0));
                        });
    // Joining first means that all eleven values have been handed over before the message loop
    // runs. The last one is 10 / 10.0 = 1.0, so any other final value would mean that an earlier
    // one was applied after it or that it was lost.
    engine.join();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0);
}

} // namespace
