#pragma once

#include "fx/audio/ProcessBuffer.h"

namespace audio
{

/** The latest frames of a multichannel signal: written block by block, the oldest frames giving
    way once it is full. Sized and released by the owner's prepare and release; written and read on
    the audio thread. */
template <typename T>
class RingBuffer
{
public:
    /** Allocates; the buffer is empty afterwards. */
    void setSize (int channels, int frames)
    {
        storage.setSize (juce::jmax (0, channels), juce::jmax (0, frames));
        storage.clear();
        writePosition = held = 0;
    }

    void release()
    {
        storage.setSize (0, 0);
        writePosition = held = 0;
    }

    int getCapacity() const noexcept { return storage.getNumSamples(); }
    int getNumChannels() const noexcept { return storage.getNumChannels(); }
    int getNumFrames() const noexcept { return held; }

    /** Appends the first frames of the view; channels the ring lacks are left out, channels the
        view lacks are written as silence. */
    void write (const ProcessBuffer<T>& source, int frames) noexcept
    {
        const auto capacity = getCapacity();
        frames = juce::jlimit (0, source.getNumSamples(), frames);
        if (capacity == 0 || frames == 0)
            return;
        // Only the last capacity frames of a longer block can stay.
        const auto skipped = juce::jmax (0, frames - capacity);
        const auto count = frames - skipped;
        for (int c = 0; c < storage.getNumChannels(); ++c)
        {
            const T* input = c < source.getNumChannels() ? source.getChannel (c) + skipped : nullptr;
            auto position = (writePosition + skipped) % capacity;
            for (int done = 0; done < count;)
            {
                const auto run = juce::jmin (count - done, capacity - position);
                if (input != nullptr)
                    storage.copyFrom (c, position, input + done, run);
                else
                    storage.clear (c, position, run);
                done += run;
                position = (position + run) % capacity;
            }
        }
        writePosition = (writePosition + frames) % capacity;
        held = juce::jmin (capacity, held + frames);
    }

    /** Copies the latest frames, oldest first, to the start of the destination's channels;
        returns how many (no more than it holds or the destination takes). */
    int readLatest (juce::AudioBuffer<T>& destination, int frames) const noexcept
    {
        const auto capacity = getCapacity();
        frames = juce::jmin (frames, held, destination.getNumSamples());
        if (frames <= 0)
            return 0;
        const auto channels = juce::jmin (storage.getNumChannels(), destination.getNumChannels());
        for (int c = 0; c < channels; ++c)
        {
            auto position = (writePosition - frames + capacity) % capacity;
            for (int done = 0; done < frames;)
            {
                const auto run = juce::jmin (frames - done, capacity - position);
                destination.copyFrom (c, done, storage, c, position, run);
                done += run;
                position = (position + run) % capacity;
            }
        }
        return frames;
    }

private:
    juce::AudioBuffer<T> storage;
    int writePosition = 0, held = 0;
};

} // namespace audio
