/*
 * Records the input into capture and, once a loop length has gone by, replaces the block with that
 * recording, read round and round at position. In each block process settles start and stop,
 * records, refreshes loopLength from loopMs and then renders in place; recording comes first
 * because rendering overwrites the input. In slip mode tail holds the end of the old loop while
 * the capture is refilled. setLoopLength touches only the atomics, which process reads at the next
 * block.
 */
#include "fx/audio/LoopRollUnit.h"

#include "fx/vsp/Vsp.h"

#include <cmath>

namespace audio
{

namespace loop_roll_unit
{
constexpr double captureSeconds = 12.8;
constexpr int lengthStep = 32;
} // namespace loop_roll_unit

LoopRollUnit::LoopRollUnit (int channels, bool slip) : BusUnit (channels), slipMode (slip)
{
    for (int i = 0; i < blendLength; ++i)
    {
        // The two gains add up to 1. They start at 0 and 1, and at i = 128 they are already about
        // 0.76 and 0.24, so the incoming side rises fast.
        fadeIn[(size_t) i] = (float) std::pow ((double) i / blendLength, 0.4);
        fadeOut[(size_t) i] = 1.0f - fadeIn[(size_t) i];
    }
}

void LoopRollUnit::setLoopLength (double ms) noexcept
{
    // A length of 0 would leave the loop nothing to play: the audio thread would spin on it.
    if (! (ms > 0.0 && std::isfinite (ms)))
        return;
    if (! slipMode)
    {
        loopMs.store (ms, std::memory_order_relaxed);
        return;
    }
    pendingMs.store (ms, std::memory_order_relaxed);
    if (ms < loopMs.load (std::memory_order_relaxed))
        loopMs.store (ms, std::memory_order_relaxed);
    // Raised last, so that a block that sees the flag also finds the new pendingMs.
    lengthChangeAsked.store (true);
}

void LoopRollUnit::takeLengthChange() noexcept
{
    // The exchange takes a request once; one that arrives later raises the flag again for the next
    // block.
    if (! lengthChangeAsked.exchange (false))
        return;
    // Only a repeating loop waits for its tail; otherwise the length simply applies.
    if (rolling && repeating)
        lengthChangePending = true;
    else
        loopMs.store (pendingMs.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void LoopRollUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    captured = position = tailLeft = 0;
    rolling = repeating = lengthChangePending = false;
    if (sampleRate <= 0.0)
        return;
    // The extra blendLength samples leave room for the audio just after the end of the longest
    // loop, which the blend reads.
    capture.allocate (getNumChannels(), blendLength + (int) (loop_roll_unit::captureSeconds * sampleRate));
    if (slipMode)
        tail.allocate (getNumChannels(), blendLength);
}

void LoopRollUnit::release()
{
    sampleRate = 0.0;
    captured = position = tailLeft = 0;
    rolling = repeating = lengthChangePending = false;
    capture.release();
    tail.release();
}

int LoopRollUnit::loopSamplesFor (double ms) const noexcept
{
    // At 44100 Hz, 250 ms is 11025 samples, which the whole division cuts to 344 * 32 = 11008.
    const auto requestedLength = (int) (sampleRate * 0.001 * ms);
    const auto longest = (capture.getNumSamples() - blendLength) / loop_roll_unit::lengthStep * loop_roll_unit::lengthStep;
    return juce::jlimit (loop_roll_unit::lengthStep, juce::jmax (loop_roll_unit::lengthStep, longest),
                         requestedLength / loop_roll_unit::lengthStep * loop_roll_unit::lengthStep);
}

void LoopRollUnit::captureBlock (const ProcessBuffer<float>& block, int offset) noexcept
{
    // Once the capture is full, k is 0 and recording stops until captured is set back.
    const auto k = juce::jmin (block.getNumSamples() - offset, capture.getNumSamples() - captured);
    if (k <= 0)
        return;
    for (int c = 0; c < juce::jmin (block.getNumChannels(), capture.getNumChannels()); ++c)
        vsp::copyFloat (capture.getSamplePointer (c, captured), block.getChannel (c) + offset, (std::size_t) k);
    captured += k;
}

float LoopRollUnit::loopSampleAt (int channel, int at) const noexcept
{
    const auto* recorded = capture.getChannel (channel);
    if (at >= blendLength)
        return recorded[at];
    // What was recorded just after the loop's end fades out as the loop's start fades in.
    const auto after = loopLength + at;
    // At position 0 fadeOut is 1, so the output is the recorded sample that followed the loop's
    // last one. On the first repeat this is the input arriving at that moment, which process has
    // already captured.
    const auto outgoing = after < captured ? recorded[after] : 0.0f;
    return fadeIn[(size_t) at] * recorded[at] + fadeOut[(size_t) at] * outgoing;
}

void LoopRollUnit::render (ProcessBuffer<float>& buffer, int from, int to) noexcept
{
    const auto channels = juce::jmin (buffer.getNumChannels(), capture.getNumChannels());
    for (int i = from; i < to; ++i)
    {
        if (repeating)
        {
            for (int c = 0; c < channels; ++c)
                buffer.getChannel (c)[i] = loopSampleAt (c, position);
        }
        else if (tailLeft > 0)
        {
            // A slip: the old loop's tail fades out into the live input being recorded.
            const auto k = (size_t) (blendLength - tailLeft--);
            // k runs from 0 to 255 as tailLeft falls from 256, in step with the order in which the
            // tail was saved.
            for (int c = 0; c < channels; ++c)
                buffer.getChannel (c)[i] = fadeIn[k] * buffer.getChannel (c)[i] + fadeOut[k] * tail.getSample (c, (int) k);
        }
        // The first pass is the live input itself, recorded as it goes.
        if (++position >= loopLength)
        {
            position = 0;
            repeating = true;
        }
    }
}

int LoopRollUnit::slipToNewLoop (ProcessBuffer<float>& buffer) noexcept
{
    // With a loop of 11008, position 10500 and a block of 512, this gives 252: the old loop plays
    // samples 0 to 251 and the new recording starts at sample 252. If the block ends before that
    // point, the change stays pending.
    const auto beforeTail = juce::jmax (0, loopLength - position - blendLength);
    if (! lengthChangePending || ! repeating || buffer.getNumSamples() < beforeTail)
        return 0;
    render (buffer, 0, beforeTail);
    // Saved before the new recording overwrites the loop in capture. The position may already lie
    // within the last 256 samples, so the index wraps to the loop's start.
    for (int c = 0; c < juce::jmin (tail.getNumChannels(), capture.getNumChannels()); ++c)
        for (int k = 0; k < blendLength; ++k)
            tail.getChannel (c)[k] = loopSampleAt (c, (position + k) % loopLength);
    captured = 0;
    // From beforeTail on the buffer still holds live input, as only the samples before it have
    // been rendered.
    captureBlock (buffer, beforeTail);
    position = 0;
    repeating = lengthChangePending = false;
    tailLeft = blendLength;
    loopMs.store (pendingMs.load (std::memory_order_relaxed), std::memory_order_relaxed);
    loopLength = loopSamplesFor (loopMs.load (std::memory_order_relaxed));
    return beforeTail;
}

void LoopRollUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    if (rolling && ! requested)
    {
        rolling = repeating = false;
        captured = position = tailLeft = 0;
    }
    // Without a capture, as before prepare or after release, the request stays up and the roll
    // waits.
    if (! rolling && requested && capture.getNumSamples() > 0)
    {
        rolling = true;
        loopLength = loopSamplesFor (loopMs.load (std::memory_order_relaxed));
    }
    if (slipMode)
        takeLengthChange();
    if (! rolling)
    {
        lengthChangePending = false;
        return;
    }

    captureBlock (buffer, 0);
    loopLength = loopSamplesFor (loopMs.load (std::memory_order_relaxed));
    // A shorter length can leave the position past the loop's end: 10000 in a loop of 3200 goes on
    // at 400.
    if (position >= loopLength)
        position %= loopLength;
    const auto start = slipMode ? slipToNewLoop (buffer) : 0;
    render (buffer, start, buffer.getNumSamples());
}

} // namespace audio
