#pragma once

#include "fx/audio/ProcessBuffer.h"

#include <algorithm>

namespace audio
{

/** The latest frames of a multichannel signal: written block by block, the oldest frames giving
    way once it is full. Two readers follow the writes: a forward one that returns the frames in
    the order they came (oldest first) and a reverse one that walks back from the newest frame; a
    reader overtaken by the writer starts again at the oldest frame held. Sized and released by the
    owner's prepare and release; written and read on the audio thread. */
template <typename T>
class RingBuffer
{
public:
    /** Allocates; the buffer is empty afterwards. */
    void setSize (int channels, int frames)
    {
        storage.setSize (juce::jmax (0, channels), juce::jmax (0, frames));
        storage.clear();
        clearPositions();
    }

    void release()
    {
        storage.setSize (0, 0);
        clearPositions();
    }

    /** Empties the buffer and both readers, keeping the storage. */
    void clearPositions() noexcept
    {
        writePosition = held = forwardPosition = reversePosition = forwardCount = reverseCount = 0;
    }

    /** Both readers start again at the oldest frame of a full buffer. */
    void resetReaders() noexcept
    {
        forwardCount = reverseCount = getCapacity();
        forwardPosition = reversePosition = writePosition;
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
        // A reverse reader sitting on the newest frame keeps following the writes.
        if (reversePosition == writePosition)
            reversePosition = (reversePosition + frames) % capacity;
        writePosition = (writePosition + frames) % capacity;
        held = juce::jmin (capacity, held + frames);
        const auto overtaken = (juce::int64) forwardCount + frames > capacity;
        forwardCount += frames;
        // Never more than is held, or a reader that trusts the count reads overwritten frames.
        reverseCount = juce::jmin (capacity, reverseCount + frames);
        if (overtaken)
            resetReaders();
    }

    /** Frames the reader of the current mode may still read. */
    int getReadableCount() const noexcept { return reverseMode ? reverseCount : forwardCount; }
    int getForwardCount() const noexcept { return forwardCount; }
    int getReverseCount() const noexcept { return reverseCount; }
    void setReverseMode (bool on) noexcept { reverseMode = on; }

    /** The next frames of the forward reader, oldest first, into one pointer per channel of the
        ring; with advance the reader moves past them. At most getForwardCount() frames. */
    void readForward (T* const* destinations, int frames, bool advance) noexcept
    {
        frames = juce::jlimit (0, getCapacity(), frames);
        copyOut (destinations, forwardPosition, frames);
        if (advance && frames > 0)
        {
            forwardPosition = (forwardPosition + frames) % getCapacity();
            forwardCount -= frames;
        }
    }

    /** The frames that end where the reverse reader stands, in time order; with advance the
        reader moves back before them. At most getReverseCount() frames. */
    void readBackward (T* const* destinations, int frames, bool advance) noexcept
    {
        const auto capacity = getCapacity();
        frames = juce::jlimit (0, capacity, frames);
        if (frames == 0)
            return;
        const auto start = (reversePosition - frames + capacity) % capacity;
        copyOut (destinations, start, frames);
        if (advance)
        {
            reversePosition = start;
            reverseCount -= frames;
        }
    }

    /** The reader of the current mode: in reverse mode the newest frame comes first. */
    void read (T* const* destinations, int frames, bool advance) noexcept
    {
        if (! reverseMode)
            return readForward (destinations, frames, advance);
        readBackward (destinations, frames, advance);
        frames = juce::jlimit (0, getCapacity(), frames);
        for (int c = 0; c < storage.getNumChannels(); ++c)
            std::reverse (destinations[c], destinations[c] + frames);
    }

    /** Copies the frames that end where the reverse reader stands, in time order, to the start of
        the destination's channels, moving nothing; returns how many. */
    int peekLatest (juce::AudioBuffer<T>& destination, int frames) const noexcept
    {
        frames = juce::jmin (frames, held, destination.getNumSamples());
        if (frames <= 0)
            return 0;
        const auto capacity = getCapacity();
        const auto channels = juce::jmin (storage.getNumChannels(), destination.getNumChannels());
        for (int c = 0; c < channels; ++c)
            copyRun (destination.getWritePointer (c), c, (reversePosition - frames + capacity) % capacity, frames);
        return frames;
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
    int forwardPosition = 0, reversePosition = 0, forwardCount = 0, reverseCount = 0;
    bool reverseMode = false;

    /** frames of one channel from position on, wrapping once at the end of the storage. */
    void copyRun (T* destination, int channel, int position, int frames) const noexcept
    {
        const auto first = juce::jmin (frames, getCapacity() - position);
        const auto* source = storage.getReadPointer (channel);
        std::copy (source + position, source + position + first, destination);
        std::copy (source, source + (frames - first), destination + first);
    }

    void copyOut (T* const* destinations, int position, int frames) const noexcept
    {
        if (frames > 0)
            for (int c = 0; c < storage.getNumChannels(); ++c)
                copyRun (destinations[c], c, position, frames);
    }
};

} // namespace audio
