#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace audio
{

/** A view of the channels of an audio buffer from a start sample on; effects process through it
    in place. It owns no samples and never allocates: it holds up to 32 channel pointers. */
template <typename T>
class ProcessBuffer
{
public:
    static constexpr int maxChannels = 32;

    /** The most channels a view takes, set when the owner prepares. */
    void setChannelCount (int count) noexcept { channelCount = juce::jlimit (0, maxChannels, count); }
    int getChannelCount() const noexcept { return channelCount; }

    /** Views the buffer's channels (up to the channel count) from startSample to its end, and marks
        the buffer not clear, since whoever holds the view may write to it. Whether it was clear
        before is kept (isClear), so that units that only multiply can skip the work. */
    void view (juce::AudioBuffer<T>& buffer, int startSample = 0) noexcept
    {
        startSample = juce::jlimit (0, buffer.getNumSamples(), startSample);
        clear = buffer.hasBeenCleared();
        numChannels = juce::jmin (channelCount, buffer.getNumChannels());
        for (int c = 0; c < numChannels; ++c)
            channels[(size_t) c] = buffer.getWritePointer (c, startSample);
        numSamples = buffer.getNumSamples() - startSample;
    }

    /** Views raw channel pointers (up to the channel count). */
    void view (T* const* channelPointers, int count, int samples) noexcept
    {
        clear = false;
        numChannels = juce::jmin (channelCount, count);
        for (int c = 0; c < numChannels; ++c)
            channels[(size_t) c] = channelPointers[c];
        numSamples = juce::jmax (0, samples);
    }

    /** Views exactly count channels: false, and the view unchanged, when count exceeds the channel
        count. */
    bool setChannels (T* const* channelPointers, int count, int samples) noexcept
    {
        if (count < 0 || count > channelCount)
            return false;
        view (channelPointers, count, samples);
        return true;
    }

    int getNumChannels() const noexcept { return numChannels; }
    int getNumSamples() const noexcept { return numSamples; }
    /** Shortens the view (never beyond what it was given). */
    void setNumSamples (int samples) noexcept { numSamples = juce::jlimit (0, numSamples, samples); }
    /** Moves every channel forward by n samples: false, and the view unchanged, when it holds
        fewer. */
    bool advance (int n) noexcept
    {
        if (n < 0 || n > numSamples)
            return false;
        for (int c = 0; c < numChannels; ++c)
            channels[(size_t) c] += n;
        numSamples -= n;
        return true;
    }
    T* getChannel (int channel) const noexcept { return channels[(size_t) channel]; }
    T* getSamplePointer (int channel, int sample) const noexcept { return channels[(size_t) channel] + sample; }
    /** The viewed buffer was flagged clear (all silent) when the view was taken. */
    bool isClear() const noexcept { return clear; }

private:
    std::array<T*, maxChannels> channels {};
    int channelCount = maxChannels, numChannels = 0, numSamples = 0;
    bool clear = false;
};

} // namespace audio
