/*
 * Wraps a plain slider in a quality slider and checks that values pass in both directions and that
 * a quality is shown by name. The names come from the format set on the shared recorder thread, so
 * that format must be set before a text is read.
 */
#include "ombra/fx/QualityPropertySlider.h"
#include "ombra/rec/RecorderThread.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{

TEST (QualityPropertySlider, MirrorsItsTargetBothWaysAndNamesQualities)
{
    // Declared first and so destroyed last: the shared recorder thread goes away after the
    // sliders, even when an assert ends the test early.
    struct DeleteRecorderThread
    {
        ~DeleteRecorderThread() { rec::RecorderThread::deleteInstance(); }
    } cleanUp;

    auto target = std::make_unique<juce::Slider>();
    // The value and the style are taken over from the target, but its interval of 0.5 is not: the
    // wrapper steps by 1.
    target->setRange (1.0, 5.0, 0.5);
    target->setSliderStyle (juce::Slider::LinearVertical);
    target->setValue (3.0);
    ombra::QualityPropertySlider slider (std::move (target));
    ASSERT_NE (slider.getTarget(), nullptr);
    EXPECT_EQ (slider.getName(), "QualityPropertySlider");
    EXPECT_EQ (slider.getValue(), 3.0);
    EXPECT_EQ (slider.getInterval(), 1.0);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);

    // Target to wrapper is immediate with a synchronous notification. The other direction needs
    // the message loop.
    slider.getTarget()->setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 4.0);
    slider.setValue (2.0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return slider.getTarget()->getValue() == 2.0; }));

    // Without quality options (WAV), the quality reads as its number.
    rec::RecorderThread::getInstance().setFormat (std::make_unique<juce::WavAudioFormat>());
    // The fraction is cut off, not rounded: 2.7 reads as 2.
    EXPECT_EQ (slider.getTextFromValue (2.7), "2");
    // With options, quality v is option v - 1, limited to the list.
    juce::OggVorbisAudioFormat ogg;
    const auto options = ogg.getQualityOptions();
    // More than two options keep the second one apart from the last, so the checks below cannot
    // pass by coincidence.
    ASSERT_GT (options.size(), 2);
    rec::RecorderThread::getInstance().setFormat (std::make_unique<juce::OggVorbisAudioFormat>());
    EXPECT_EQ (slider.getTextFromValue (2.0), options[1]);
    EXPECT_EQ (slider.getTextFromValue (999.0), options[options.size() - 1]);
    EXPECT_EQ (slider.getTextFromValue (-5.0), options[0]);

    // A label is not a slider, so there is no target to mirror, and setting a value must still
    // work.
    ombra::QualityPropertySlider alone (std::make_unique<juce::Label>());
    EXPECT_EQ (alone.getTarget(), nullptr);
    alone.setValue (3.0);
}

} // namespace
