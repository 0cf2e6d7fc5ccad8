#pragma once

#include "ombra/AlignedAudioBuffer.h"

namespace ombra
{

/** A ring of samples addressed by source position: position p lives in slot p mod capacity, so a
    window of up to capacity consecutive positions grows at either end without moving what it holds.
    The ring keeps no indices: its owner decides which positions are readable, and a writer never
    writes the slot of a position a reader may be reading. */
class CircularAudioBuffer
{
public:
    /** Allocates. */
    void setSize (int numChannels, int capacity);

    int getCapacity() const noexcept { return capacity; }
    int getNumChannels() const noexcept { return storage.getNumChannels(); }

    /** The source, positioned at pos, renders the k samples from pos into their slots. Filler's thread. */
    void writeFrom (juce::PositionableAudioSource& source, juce::int64 pos, int k);

    /** Copies the k samples from pos into the destination's first channels. Never allocates. */
    void read (juce::int64 pos, int k, juce::AudioBuffer<float>& destination, int destinationStart) const noexcept;

private:
    int slotOf (juce::int64 pos) const noexcept { return (int) (((pos % capacity) + capacity) % capacity); }

    int capacity = 0;
    AlignedAudioBuffer storage;
};

} // namespace ombra
