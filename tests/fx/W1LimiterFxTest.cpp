/*
 * Drives the limiter effect from its two sides. The first test sets normalised tweak values and
 * checks the text, the stored value and the kernel parameter that result. The second processes
 * blocks in place inside a real-time section that records heap use, then runs the message loop,
 * because listeners hear of the changed limit amount from there and not from process.
 */
#include "fx/fx/W1LimiterFx.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void setTweak (fx::Fx& effect, int index, double value)
{
    fx::MultiTweak<1> tweak;
    tweak.setValue (value, 0);
    effect.setTweak (index, tweak);
}

TEST (W1LimiterFx, TweaksMapToTheKernelsRangesAndPrintInTheirUnits)
{
    fx::W1LimiterFx limiter;
    EXPECT_EQ (limiter.getName(), "W1Limiter");
    EXPECT_DOUBLE_EQ (limiter.getTweak (fx::W1LimiterFx::thresholdTweak).getFirstValue(), 1.0);
    EXPECT_EQ (limiter.getTweakInfo (fx::W1LimiterFx::limitAmountTweak).access, 1);
    EXPECT_EQ (limiter.getTweakInfo (4).kind, -1);

    setTweak (limiter, fx::W1LimiterFx::releaseTweak, 0.5);
    EXPECT_EQ (limiter.getTweakText (fx::W1LimiterFx::releaseTweak, 0), "2500ms");
    setTweak (limiter, fx::W1LimiterFx::thresholdTweak, 0.0);
    EXPECT_EQ (limiter.getTweakText (fx::W1LimiterFx::thresholdTweak, 0), "-30.0dB");
    EXPECT_DOUBLE_EQ (limiter.getTweak (fx::W1LimiterFx::thresholdTweak).getFirstValue(), 0.0);

    // The read-only amount is not settable; junk values never reach the kernel.
    setTweak (limiter, fx::W1LimiterFx::limitAmountTweak, 0.1);
    EXPECT_DOUBLE_EQ (limiter.getTweak (fx::W1LimiterFx::limitAmountTweak).getFirstValue(), 1.0);
    setTweak (limiter, fx::W1LimiterFx::ceilingTweak, std::nan (""));
    setTweak (limiter, fx::W1LimiterFx::ceilingTweak, -3.0);
    // The out-of-range -3.0 acts as the bottom of the range, as 0.0 would: 10^-1.5 is a gain of
    // about 0.0316, or -30 dB.
    EXPECT_DOUBLE_EQ (limiter.getParameterValue (fx::W1LimiterFx::ceilingTweak), std::pow (10.0, -1.5));
}

TEST (W1LimiterFx, LimitsBothChannelsInPlaceAndPublishesTheAmount)
{
    fx::W1LimiterFx limiter (true);
    struct Listener : fx::TweakableListener
    {
        int changes = 0;
        void tweakableChanged (fx::Tweakable*) override { ++changes; }
    } listener;
    limiter.addListener (&listener);
    test_support::AllocationGuard::resetViolations();
    // Preparing stays outside the real-time section, so it may allocate; only process is held to
    // the no-heap rule.
    limiter.prepare ({ 48000.0, 512 });
    juce::AudioBuffer<float> buffer (2, 512);
    audio::ProcessBuffer<float> view;
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            buffer.setSample (0, i, 2.0f * std::sin (0.01f * (float) (block * 512 + i)));
            buffer.setSample (1, i, -1.5f);
        }
        view.view (buffer);
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            limiter.process (view);
        }
        peak = std::max ({ peak, buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512) });
    }
    EXPECT_LE (peak, 1.0f);
    // One gain for both channels: the loud left channel lowers the right one too.
    EXPECT_LT (buffer.getSample (1, 511), -0.5f);
    // Limited by itself, the constant -1.5 would need a gain of 1 / 1.5 and come out at -1.0. The
    // left peaks of 2.0 need about 0.5, so a shared gain brings the right channel nearer to -0.75.
    EXPECT_GT (buffer.getSample (1, 511), -1.0f);
    EXPECT_LT (limiter.getLimitAmount(), 0.8f);
    EXPECT_FLOAT_EQ ((float) limiter.getTweak (fx::W1LimiterFx::limitAmountTweak).getFirstValue(), limiter.getLimitAmount());
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    // 4096 samples are 85 ms of audio: the polled amount asks the listeners to look again.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.changes > 0; }));
    // The listener is declared after the limiter and so is destroyed first; it must be off the
    // list by then.
    limiter.removeListener (&listener);
}

} // namespace
