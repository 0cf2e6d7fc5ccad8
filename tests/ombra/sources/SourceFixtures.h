/*
 * Supplies signals whose value at a position is known by formula, and helpers to render and
 * measure them. Both sources and the reader take their samples from one function, which tests can
 * also call for the expected values and so compare exactly. The sources move a public position by
 * the length of each block and never clamp it, so they run past either end into silence.
 */
#pragma once

#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/sources/ReversibleAudioSource.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <thread>
#include <vector>

namespace source_fixtures
{

/** The ramp every fixture plays: position p is p / 1e6 on the left and -p / 1e6 on the right, and
    silence outside [0, length). */
inline float rampSample (juce::int64 p, int channel, juce::int64 length)
{
    if (p < 0 || p >= length)
        return 0.0f;

    // Position 9999 gives 0.009999 on channel 0 and -0.009999 on the others, so swapped or
    // duplicated channels are told apart, except at position 0.
    return (float) p / 1.0e6f * (channel == 0 ? 1.0f : -1.0f);
}

/** A forward-only positionable source over the ramp. */
struct RampSource : juce::PositionableAudioSource
{
    explicit RampSource (juce::int64 length) : length (length) {}

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        // The position moves on after both loops; advancing it inside them would put channel 1 a
        // block late.
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
            for (int i = 0; i < info.numSamples; ++i)
                info.buffer->setSample (c, info.startSample + i, rampSample (position + i, c, length));

        position += info.numSamples;
    }
    void setNextReadPosition (juce::int64 p) override { position = p; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return false; }

    const juce::int64 length;
    juce::int64 position = 0;
};

/** A reversible ramp, playing backwards by the library's convention. */
struct ReversibleRampSource : ombra::ReversibleAudioSource
{
    explicit ReversibleRampSource (juce::int64 length) : length (length) {}

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        // Backwards, position 10000 plays 9999 first, then 9998. Turning round needs no adjustment
        // of the position: the sample just played comes next.
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
            for (int i = 0; i < info.numSamples; ++i)
                info.buffer->setSample (c, info.startSample + i,
                                        rampSample (reversed ? position - 1 - i : position + i, c, length));

        position += reversed ? -info.numSamples : info.numSamples;
    }
    void setNextReadPosition (juce::int64 p) override { position = p; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return false; }
    bool isReversed() const override { return reversed; }
    void setReversed (bool r) override { reversed = r; }

    const juce::int64 length;
    juce::int64 position = 0;
    bool reversed = false;
};

/** A float reader over the ramp, optionally slowed down by a sleep on every read. */
struct RampReader : juce::AudioFormatReader
{
    // No stream is passed, as the samples are computed. The base class fields set here tell
    // callers the length and how to interpret the data.
    RampReader (juce::int64 length, double rate = 44100.0) : juce::AudioFormatReader (nullptr, "ramp")
    {
        sampleRate = rate;
        numChannels = 2;
        lengthInSamples = length;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        if (const int ms = delayMs.load(); ms > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (ms));

        ++reads;

        // With usesFloatingPointData set, the int pointers really hold floats, hence the cast.
        // JUCE passes null for channels the caller does not want.
        for (int c = 0; c < n; ++c)
            if (d[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    reinterpret_cast<float*> (d[c])[offset + i] = rampSample (start + i, c, lengthInSamples);

        return true;
    }

    // Atomic, so that a test can set the delay or check the count while another thread reads.
    std::atomic<int> delayMs { 0 };
    std::atomic<int> reads { 0 };
};

/** Renders count samples in blocks into a 2-channel buffer. */
inline juce::AudioBuffer<float> render (juce::AudioSource& source, int count, int blockSize)
{
    juce::AudioBuffer<float> out (2, count);

    // The last block is cut to what remains: 400 samples in blocks of 64 make six full ones and
    // one of 16. blockSize must be above 0, or done never advances. Preparing the source is left
    // to the caller.
    for (int done = 0; done < count; done += blockSize)
        source.getNextAudioBlock ({ &out, done, std::min (blockSize, count - done) });

    return out;
}

/** The largest step between neighbouring samples of a channel. */
inline float largestStep (const juce::AudioBuffer<float>& buffer, int channel)
{
    // Stays 0 for a buffer of fewer than two samples.
    float largest = 0;

    for (int i = 1; i < buffer.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (buffer.getSample (channel, i) - buffer.getSample (channel, i - 1)));

    return largest;
}

} // namespace source_fixtures
