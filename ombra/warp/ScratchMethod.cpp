#include "ombra/warp/ScratchMethod.h"

#include <cmath>

namespace ombra
{

namespace scratch_method
{

// Room beyond the valid history for the widened filter's last tap.
constexpr int historySlack = 8;
constexpr float smallestSpeed = 1.0f / (float) (1 << 23);

} // namespace scratch_method

ScratchMethod::ScratchMethod (int channelCount)
    : interpolator (juce::jlimit (1, 2, channelCount)),
      channels (juce::jlimit (1, 2, channelCount)),
      fetchBuffer (channels, historyFrames)
{
    history.assign ((size_t) ((historyFrames + scratch_method::historySlack) * channels), 0.0f);
    setSampleRate (44100);
    ScratchMethod::reset();
}

void ScratchMethod::setSource (juce::AudioSource* newSource, bool resetNow)
{
    if (newSource == source)
        return;

    source = newSource;
    if (resetNow)
        reset();
}

void ScratchMethod::reset()
{
    std::fill (history.begin(), history.end(), 0.0f);
    lastHalfWidth = 0;
    readPos = lookBehind;
}

int ScratchMethod::process (float* out, int frames)
{
    for (int done = 0; done < frames;)
    {
        // At a steady speed of 1 and gain, chunks of any length give the same frames: longer ones
        // read the source in fewer, longer pieces. The history has room for chunkFrames at maxSpeed.
        const bool steady = startSpeed == 1.0f && targetSpeed == 1.0f && gain.isSettledAt (1.0);
        const int n = std::min (steady ? longestSteadyChunk : chunkFrames, frames - done);
        processChunk (out + done * channels, n);
        done += n;
    }

    return frames;
}

void ScratchMethod::processChunk (float* out, int n)
{
    advance (n);
    float s = currentSpeed;
    if (channels == 2 && std::abs (s) <= scratch_method::smallestSpeed)
        s = 0.0f;

    // The filter's reach beyond the read point: five input periods, widened at speed.
    const int halfWidth = channels == 2 && s == 0.0f ? 0 : std::max ((int) std::ceil (5.0f * s), 5);
    const double end = readPos + (double) ((float) n * s);
    const int validEnd = (int) std::ceil (end) + halfWidth;
    const int needFrames = validEnd - lastHalfWidth - lookBehind;

    if (needFrames > 0)
        fetch (needFrames);

    interpolator.process (out, history.data(), (int) history.size() / channels, n, readPos, s);

    // Keep what the next chunk's filter reaches back to.
    const int kept = lookBehind + halfWidth;
    std::copy (history.begin() + (validEnd - kept) * channels, history.begin() + validEnd * channels, history.begin());

    readPos = (float) (end - std::floor (end)) + 100.0f;
    if (readPos == 100.0)
        readPos = lookBehind;

    lastHalfWidth = halfWidth;
    movedDistance += n * s;
    gain.apply (out, n, channels, s);

    if (channels == 1)
        addGuardNoise (out, n);
}

void ScratchMethod::fetch (int frames)
{
    auto& buffer = fetchBuffer.getBuffer();
    buffer.clear (0, frames);

    if (source != nullptr)
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, frames));

    float* to = history.data() + (lookBehind + lastHalfWidth) * channels;
    for (int c = 0; c < channels; ++c)
    {
        const float* from = buffer.getReadPointer (c);
        for (int i = 0; i < frames; ++i)
            to[i * channels + c] = from[i];
    }

    if (channels == 2)
        addGuardNoise (to, frames * channels);
}

int ScratchMethod::getRequiredInputFrames (int n)
{
    interpolator.ratio = currentSpeed;
    if (interpolator.ratio == 0.0 || channels == 0)
        return n;

    return (int) std::ceil ((double) (n / channels) / interpolator.ratio) * channels;
}

double ScratchMethod::takeMovedDistance() noexcept
{
    return std::exchange (movedDistance, 0.0);
}

void ScratchMethod::addGuardNoise (float* samples, int count) noexcept
{
    // Alternating signs far below hearing keep the filter out of denormal numbers.
    constexpr float noise = 1.0e-20f;
    for (int i = 0; i < count; ++i)
        samples[i] += (i & 1) != 0 ? noise : -noise;
}

} // namespace ombra
