/*
 * Plays a ring buffer at a varying speed, chunk by chunk. Each chunk advances the speed ramp,
 * pulls just the frames the resampler will reach from the ring into a linear history, renders from
 * there and applies the speed's gain. base marks the start of the live history and readPosition is
 * relative to it. setup must succeed before process yields anything, and the ring must outlive its
 * use here, as only a pointer is kept.
 */
#include "fx/audio/ScratchProcessor.h"

#include <array>
#include <cmath>
#include <cstring>

namespace audio
{

namespace scratch_processor
{
constexpr double tiny = 2.220446049250313e-16;
} // namespace scratch_processor

bool ScratchProcessor::setup (int channels, RingBuffer<float>& ring, double rate)
{
    release();
    channels = juce::jlimit (0, ScratchResampler::maxChannels, channels);
    if (! history.allocate (channels, historySize) || ! staging.allocate (channels, stagingSize))
    {
        release();
        return false;
    }
    ScratchResampler::getKernel();   // made here, never first on the audio thread
    source = &ring;
    sampleRate = rate;
    rampPosition = kernelHalfWidth = base = 0;
    readPosition = centre;
    startSpeed = currentSpeed = targetSpeed = 1.0;
    resampler.setChannels (channels);
    resampler.setRatio (1.0);
    return true;
}

void ScratchProcessor::release()
{
    source = nullptr;
    history.release();
    staging.release();
}

void ScratchProcessor::setSpeed (double speed, double newRampMs) noexcept
{
    rampMs = newRampMs;
    targetSpeed = juce::jmin (speed, maxSpeed);
    // A ramp of about 0 ms applies the speed at once; otherwise the glide starts from the speed
    // reached so far, even in mid-ramp.
    if (std::abs (newRampMs) <= scratch_processor::tiny)
        startSpeed = currentSpeed = targetSpeed;
    else
        startSpeed = currentSpeed;
    rampPosition = 0;
}

void ScratchProcessor::advanceRamp (int n) noexcept
{
    if (targetSpeed == startSpeed)
    {
        rampPosition = 0;
        currentSpeed = targetSpeed;
        return;
    }
    const auto rampLength = juce::roundToInt (rampMs * sampleRate / 1000.0);
    if (rampPosition >= rampLength)
    {
        startSpeed = currentSpeed = targetSpeed;
        rampPosition = 0;
        return;
    }
    // Scaled so that the chunk ending the ramp already runs at the target: length 256 in chunks of
    // 64 gives 0, 1/3, 2/3, 1. A ramp of one chunk would divide by zero, hence the 1.0.
    const auto x = rampLength == n ? 1.0 : (double) rampPosition / (double) (rampLength - n);
    currentSpeed = startSpeed + (targetSpeed - startSpeed) * juce::jlimit (0.0, 1.0, x);
    rampPosition += n;
}

bool ScratchProcessor::processChunk (ProcessBuffer<float>& out, int offset, int n) noexcept
{
    advanceRamp (n);
    const auto speed = std::abs (currentSpeed) <= scratch_processor::tiny ? 0.0 : currentSpeed;
    resampler.setRatio (speed);
    // Above speed 1 the kernel widens with the speed, so it reaches further into the history; at a
    // standstill it needs no width.
    const auto halfWidth = speed == 0.0 ? 0 : juce::jmax ((int) std::ceil (speed * ScratchResampler::wingSamples), ScratchResampler::wingSamples);
    const auto end = n * speed + readPosition;
    // The frames missing beyond those held: at a steady speed of 1 from centre, a chunk of 64
    // needs 64.
    const auto needed = halfWidth - kernelHalfWidth + (int) std::ceil (end) - centre;

    if (needed > 0)
    {
        if (source->getReadableCount() < needed)
            return false;
        source->read (staging.getChannels(), needed, true);
        for (int c = 0; c < history.getNumChannels(); ++c)
        {
            vsp::addDenormalNoise (staging.getChannel (c), 1, (std::size_t) needed);
            // Appended right behind the live frames, which the kernel needs as one unbroken run.
            std::memcpy (history.getChannel (c) + base + kernelHalfWidth + centre, staging.getChannel (c), sizeof (float) * (size_t) needed);
        }
    }

    for (int c = 0; c < out.getNumChannels(); ++c)
        std::fill (out.getChannel (c) + offset, out.getChannel (c) + offset + n, 0.0f);
    std::array<float*, ScratchResampler::maxChannels> window {};
    for (int c = 0; c < history.getNumChannels(); ++c)
        window[(size_t) c] = history.getChannel (c) + base;
    resampler.render (out, offset, window.data(), n, readPosition);

    // What the next chunk's kernel reaches back to now starts the history; the read position
    // follows.
    base += kernelHalfWidth - halfWidth + needed;
    // Moves the live frames to the front before a full staging load could overrun the end; source
    // and target may overlap, hence memmove.
    if (base + halfWidth + centre + stagingSize > historySize)
    {
        for (int c = 0; c < history.getNumChannels(); ++c)
            std::memmove (history.getChannel (c), history.getChannel (c) + base, sizeof (float) * (size_t) (halfWidth + centre));
        base = 0;
    }
    // Stays above centre - 1 and at most at centre: an end with fraction 0.25 gives centre - 0.75,
    // a whole one gives centre.
    readPosition = end - std::floor (end) + (centre - 1);
    if (readPosition == centre - 1)
        readPosition = centre;
    kernelHalfWidth = halfWidth;

    // Speed 0 has gain 0 in every curve, so a stopping sound fades out over this chunk.
    gainStage.apply (out, offset, n, speed);
    return true;
}

int ScratchProcessor::process (ProcessBuffer<float>& out, int n) noexcept
{
    if (source == nullptr || history.getNumChannels() == 0)
        return 0;
    n = juce::jlimit (0, out.getNumSamples(), n);
    int done = 0;
    while (n - done > 0)
    {
        const auto chunk = juce::jmin (chunkSize, n - done);
        // A ring that runs short makes the whole call return 0, even though earlier chunks are
        // already in the output.
        if (! processChunk (out, done, chunk))
            return 0;
        done += chunk;
    }
    return done;
}

} // namespace audio
