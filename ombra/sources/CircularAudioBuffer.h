#pragma once

#include "ombra/AlignedAudioBuffer.h"

namespace ombra
{

/** A ring of samples filled at both ends. A filler writes outside the committed region and publishes
    what it wrote with commit; readers only ever read the committed region. The caller keeps the two
    apart with its own lock around the index changes; the samples themselves are copied outside it.
    One slot always stays free. */
class CircularAudioBuffer
{
public:
    /** Allocates. Then reset. */
    void setSize (int numChannels, int capacity);
    /** Empties the ring (the samples stay; nothing outside the committed region is ever read). */
    void reset() noexcept;

    int getCapacity() const noexcept { return size - 1; }
    int getNumChannels() const noexcept { return storage.getNumChannels(); }
    int getNumReady() const noexcept { return wrap (readyEnd - readyStart); }
    int getFreeSpace() const noexcept { return size - 1 - wrap (fillEnd - fillStart); }

    /** Makes room for k samples by giving up the oldest ones at the start; returns how many went. */
    int dropFromStart (int k) noexcept;
    /** Makes room for k samples by giving up the last ones at the end; returns how many went. */
    int dropFromEnd (int k) noexcept;

    /** The source, positioned at pos, renders k samples after the end. Filler's thread. */
    void appendFrom (juce::PositionableAudioSource& source, juce::int64 pos, int k);
    /** The source renders the k samples from pos, which end where the ring now starts. Filler's thread. */
    void prependFrom (juce::PositionableAudioSource& source, juce::int64 pos, int k);
    void appendFrom (const juce::AudioBuffer<float>& source, int start, int k);
    void prependFrom (const juce::AudioBuffer<float>& source, int start, int k);

    /** Publishes everything written so far. */
    void commit() noexcept;

    /** Copies k committed samples from offset samples after the committed start into the destination's
        first channels. Never allocates. */
    void read (int offset, int k, juce::AudioBuffer<float>& destination, int destinationStart) const noexcept;
    float readSample (int channel, int offset) const noexcept;
    /** RMS of k committed samples of a channel from offset. */
    float getRMSLevel (int channel, int offset, int k) const noexcept;

private:
    int wrap (int index) const noexcept { return ((index % size) + size) % size; }
    void renderInto (juce::PositionableAudioSource& source, int index, int k);
    void copyInto (const juce::AudioBuffer<float>& source, int start, int index, int k);

    int readyStart = 0, readyEnd = 0, fillStart = 0, fillEnd = 0;
    int size = 1;
    AlignedAudioBuffer storage;
};

} // namespace ombra
