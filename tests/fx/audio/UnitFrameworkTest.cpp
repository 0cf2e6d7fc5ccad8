/*
 * Covers the pieces the audio units are built on: the gain unit, the buffers and views that carry
 * samples, the pin layout, the mel conversions and the small buffer processors. A view only points
 * into samples owned by another buffer, so the tests process the view and read the result from the
 * owner. The gain tests rest on one rule, that each processed block takes one step, a quarter of
 * the remaining way to the target.
 */
#include "fx/audio/ClearBufferProcessor.h"
#include "fx/audio/CopyFromBufferProcessor.h"
#include "fx/audio/DenormalNoiseBufferProcessor.h"
#include "fx/audio/GainUnit.h"
#include "fx/audio/MelScale.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace
{

// One block of constant samples with a view onto it. The buffer owns the memory the view points
// into.
struct Block
{
    explicit Block (int channels, int samples, float value = 1.0f) : buffer (channels, samples)
    {
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);
        // Taken after the fill, because a view also picks up whether the buffer is flagged as
        // clear at that moment.
        view.view (buffer);
    }

    juce::AudioBuffer<float> buffer;
    audio::ProcessBuffer<float> view;
};

TEST (GainUnit, AStepCoversAQuarterOfTheWayWithARampAsLongAsTheStep)
{
    audio::GainUnit gain (2);
    gain.prepare ({ 48000.0, 512 });
    gain.setGain (0.5);
    Block block (2, 512);
    gain.process (block.view);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_FLOAT_EQ (block.buffer.getSample (c, 0), 1.0f);
        // From 1 towards 0.5 one step is 0.5 / 4 = 0.125, spread over 64 samples. Sample 32 is
        // halfway at 0.9375, and from sample 64 on the gain rests at 0.875.
        EXPECT_FLOAT_EQ (block.buffer.getSample (c, 32), (float) (1.0 - 0.125 * 32 / 64));
        EXPECT_FLOAT_EQ (block.buffer.getSample (c, 63), (float) (1.0 - 0.125 * 63 / 64));
        for (int i = 64; i < 512; ++i)
            ASSERT_FLOAT_EQ (block.buffer.getSample (c, i), 0.875f) << i;
    }
    EXPECT_DOUBLE_EQ (gain.getCurrentGain(), 0.875);

    // Block after block the gain closes in on the target.
    for (int i = 0; i < 60; ++i)
    {
        Block next (2, 512);
        gain.process (next.view);
    }
    EXPECT_NEAR (gain.getCurrentGain(), 0.5, 1e-6);
    Block settled (1, 16);
    gain.process (settled.view);
    EXPECT_NEAR (settled.buffer.getSample (0, 15), 0.5f, 1e-6f);
}

TEST (GainUnit, UnityLeavesTheBlockAloneAndBypassGlidesBackToUnity)
{
    audio::GainUnit gain (1);
    gain.prepare ({ 48000.0, 256 });
    // At a gain of 1 both states have the same target, so there is no ramp and the samples must
    // come back exactly.
    for (const bool bypass : { false, true })
    {
        gain.setBypassed (bypass);
        Block block (1, 256, 0.3f);
        gain.process (block.view);
        EXPECT_EQ (block.buffer.getSample (0, 255), 0.3f) << bypass;
    }
    gain.setBypassed (false);
    gain.setGain (0.0);
    for (int i = 0; i < 100; ++i)
    {
        Block block (1, 256);
        gain.process (block.view);
    }
    EXPECT_LT (gain.getCurrentGain(), 1e-6);
    gain.setBypassed (true);
    Block block (1, 256);
    gain.process (block.view);
    // Bypass does not jump: it makes 1 the target, and the first step from almost 0 goes a quarter
    // of the way, to 0.25.
    EXPECT_NEAR (gain.getCurrentGain(), 0.25, 1e-9);
}

TEST (GainUnit, ABufferFlaggedClearSkipsTheRamp)
{
    audio::GainUnit gain (1);
    gain.prepare ({ 48000.0, 512 });
    gain.setGain (0.5);
    juce::AudioBuffer<float> buffer (1, 512);
    buffer.clear();
    audio::ProcessBuffer<float> view;
    // Must come before the samples are written: setSample drops the buffer's own clear flag, while
    // the view keeps the one it took here.
    view.view (buffer);
    EXPECT_TRUE (view.isClear());
    // A sample written after the view was taken shows which part the unit touched.
    buffer.setSample (0, 10, 1.0f);
    buffer.setSample (0, 100, 1.0f);
    gain.process (view);
    EXPECT_EQ (buffer.getSample (0, 10), 1.0f) << "the ramp segment was skipped";
    // The gain still takes its step although the ramp was skipped, so the samples after the first
    // 64 are scaled by 0.875.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 100), 0.875f);
}

TEST (ProcessBuffer, RefusesMoreChannelsThanItsCapacityAndAdvancesWithinItsSamples)
{
    std::array<float, 16> a {}, b {}, c {};
    float* pointers[] = { a.data(), b.data(), c.data() };
    audio::ProcessBuffer<float> view;
    // The count set here is the capacity. Offering three channels is refused and leaves the view
    // with none, not with the first two.
    view.setChannelCount (2);
    EXPECT_FALSE (view.setChannels (pointers, 3, 16));
    EXPECT_EQ (view.getNumChannels(), 0);
    ASSERT_TRUE (view.setChannels (pointers, 2, 16));
    // Moving past the end is refused as a whole and changes nothing. Moving by 5 shifts every
    // channel pointer and leaves 16 - 5 = 11 samples.
    EXPECT_FALSE (view.advance (17));
    EXPECT_EQ (view.getNumSamples(), 16);
    EXPECT_TRUE (view.advance (5));
    EXPECT_EQ (view.getChannel (1), b.data() + 5);
    EXPECT_EQ (view.getSamplePointer (0, 2), a.data() + 7);
    EXPECT_EQ (view.getNumSamples(), 11);
}

TEST (ChannelsBuffer, StridesAreMultiplesOfEightInOneAlignedBlock)
{
    audio::ChannelsBuffer buffer;
    ASSERT_TRUE (buffer.allocate (2, 100));
    // 100 is rounded up to 13 × 8 = 104. That is 416 bytes, a multiple of 32, so the second
    // channel is aligned as well as the first.
    EXPECT_EQ (buffer.getStride(), 104);
    EXPECT_EQ (buffer.getChannel (1), buffer.getChannel (0) + 104);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer.getChannel (0)) % 32, 0u);
    EXPECT_EQ (buffer.getSample (1, 99), 0.0f);

    audio::ProcessBuffer<float> view;
    buffer.viewFrom (view, 40);
    EXPECT_EQ (view.getNumSamples(), 60);
    EXPECT_EQ (view.getChannel (1), buffer.getSamplePointer (1, 40));

    // Zero samples is a valid request: the channel count is kept, but there is no memory to point
    // to.
    ASSERT_TRUE (buffer.allocate (3, 0));
    EXPECT_EQ (buffer.getChannel (0), nullptr);
    EXPECT_EQ (buffer.getNumChannels(), 3);
    buffer.release();
    EXPECT_EQ (buffer.getNumChannels(), 0);
}

TEST (PinLayout, BusUnitsNameTheirPinsAndLayoutsHoldAtMost32)
{
    audio::PinLayout pins;
    EXPECT_EQ (pins.historyMs, 10);
    audio::GainUnit (2).declarePins (pins);
    EXPECT_EQ (pins.inputs, (juce::StringArray { "Input0", "Input1" }));
    EXPECT_EQ (pins.outputs, (juce::StringArray { "Output0", "Output1" }));
    EXPECT_FALSE (pins.inputPairedWithNext[0]);

    audio::PinLayout wide;
    EXPECT_TRUE (wide.addInputPair ("L", "R"));
    // The flag sits on the first pin of a pair only. The pair takes two of the 32 places, so
    // thirty more inputs fill the layout.
    EXPECT_TRUE (wide.inputPairedWithNext[0]);
    EXPECT_FALSE (wide.inputPairedWithNext[1]);
    for (int i = 2; i < 32; ++i)
        ASSERT_TRUE (wide.addInput ("In" + juce::String (i)));
    EXPECT_FALSE (wide.addInput ("one too many"));
    EXPECT_EQ (wide.getNumInputs(), 32);
    EXPECT_EQ (wide.getInputName (40), "");
}

TEST (MelScale, RangesMapBothWays)
{
    // At 700 Hz the logarithm's argument is 1 + 700 / 700 = 2, which leaves the scale factor times
    // ln 2.
    EXPECT_NEAR (audio::hzToMel (700.0), 1127.01048 * std::log (2.0), 1e-9);
    for (const double hz : { 0.0, 20.0, 1000.0, 18000.0 })
        EXPECT_NEAR (audio::melToHz (audio::hzToMel (hz)), hz, 1e-9);
    const audio::MelRange range (20.0, 20000.0);
    EXPECT_NEAR (range.toHz (0.0), 20.0, 1e-9);
    EXPECT_NEAR (range.toHz (1.0), 20000.0, 1e-6);
    EXPECT_NEAR (range.toNormalised (range.toHz (0.37)), 0.37, 1e-12);
}

TEST (BufferProcessors, CopyClearAndLiftSilence)
{
    audio::ChannelsBuffer target, source;
    // The target is larger than the source in both directions, so the copy has to stop at one
    // channel and four samples.
    ASSERT_TRUE (target.allocate (2, 8));
    ASSERT_TRUE (source.allocate (1, 4));
    vsp::setFloat (source.getChannel (0), 0.5f, 4);
    audio::ProcessBuffer<float> targetView, sourceView;
    target.viewFrom (targetView);
    source.viewFrom (sourceView);
    audio::CopyFromBufferProcessor copy (sourceView);
    EXPECT_TRUE (copy.processBuffer (targetView));
    EXPECT_EQ (target.getSample (0, 3), 0.5f);
    EXPECT_EQ (target.getSample (0, 4), 0.0f) << "never more than the source holds";
    EXPECT_EQ (target.getSample (1, 0), 0.0f) << "a channel the source lacks is left alone";

    audio::DenormalNoiseBufferProcessor lift;
    lift.processBuffer (target);
    EXPECT_EQ (target.getSample (1, 7), 1e-6f);
    // Neighbouring floats near 0.5 lie about 6e-8 apart, so an added 1e-6 would show. Equality
    // means that the louder sample was left alone.
    EXPECT_EQ (target.getSample (0, 0), 0.5f);
    audio::ClearBufferProcessor clear;
    clear.processBuffer (target);
    EXPECT_EQ (target.getSample (0, 0), 0.0f);
}

TEST (GainUnit, NeverAllocatesOrLocksWhileProcessing)
{
    audio::GainUnit gain (2);
    gain.prepare ({ 48000.0, 512 });
    // Built before the guarded section, because its buffer allocates.
    Block block (2, 512);
    test_support::AllocationGuard::resetViolations();
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int i = 0; i < 8; ++i)
        {
            // The target changes on each pass, so process has a ramp to run every time instead of
            // a settled gain.
            gain.setGain (i % 2 == 0 ? 0.25 : 1.5);
            gain.process (block.view);
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

} // namespace
