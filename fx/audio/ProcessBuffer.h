#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace audio
{

/** A view of the channels of an audio buffer from a start sample on; effects process through it
    in place. It owns no samples. */
template <typename T>
class ProcessBuffer
{
public:
    static constexpr int maxChannels = 32;

    /** The most channels a view takes, set when the owner prepares. */
    void setChannelCount (int count) noexcept { channelCount = juce::jlimit (0, maxChannels, count); }
    int getChannelCount() const noexcept { return channelCount; }

    /** Views the buffer's channels (up to the channel count) from startSample to its end, and marks
        the buffer not clear, since whoever holds the view may write to it. */
    void view (juce::AudioBuffer<T>& buffer, int startSample = 0) noexcept
    {
        startSample = juce::jlimit (0, buffer.getNumSamples(), startSample);
        numChannels = juce::jmin (channelCount, buffer.getNumChannels());
        for (int c = 0; c < numChannels; ++c)
            channels[(size_t) c] = buffer.getWritePointer (c, startSample);
        numSamples = buffer.getNumSamples() - startSample;
    }

    /** Views raw channel pointers (up to the channel count). */
    void view (T* const* channelPointers, int count, int samples) noexcept
    {
        numChannels = juce::jmin (channelCount, count);
        for (int c = 0; c < numChannels; ++c)
            channels[(size_t) c] = channelPointers[c];
        numSamples = juce::jmax (0, samples);
    }

    int getNumChannels() const noexcept { return numChannels; }
    int getNumSamples() const noexcept { return numSamples; }
    /** Shortens the view (never beyond what it was given). */
    void setNumSamples (int samples) noexcept { numSamples = juce::jlimit (0, numSamples, samples); }
    T* getChannel (int channel) const noexcept { return channels[(size_t) channel]; }

private:
    std::array<T*, maxChannels> channels {};
    int channelCount = maxChannels, numChannels = 0, numSamples = 0;
};

} // namespace audio
