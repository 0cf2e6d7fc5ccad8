/*
 * Gathered messages wait in one buffer and are swapped into the other, which readers see during a
 * propagation. The inner lock guards both buffers and is released before propagating, so a
 * receiver can call getBuffer or addMessage without a deadlock.
 */
#include "mapping/midi/MidiBufferPin.h"

namespace midi
{

void MidiBufferPin::addMessage (const juce::MidiMessage& message)
{
    {
        const std::scoped_lock scoped (lock);
        incoming.addEvent (message, 0);
    }

    if (flushOnAdd)
    {
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

juce::MidiBuffer MidiBufferPin::getBuffer() const
{
    const std::scoped_lock scoped (lock);
    return outgoing;
}

void MidiBufferPin::setBuffer (const juce::MidiBuffer& newBuffer)
{
    // Recursive, so a receiver may set this pin again from within its own propagation.
    const std::scoped_lock running (propagating);
    {
        const std::scoped_lock scoped (lock);
        outgoing = newBuffer;
    }

    propagate();
}

bool MidiBufferPin::copyFrom (const mapping::ChipPin& source)
{
    const auto* other = dynamic_cast<const MidiBufferPin*> (&source);

    if (other == nullptr)
        return false;

    setBuffer (other->getBuffer());
    return true;
}

void MidiBufferPin::handleAsyncUpdate()
{
    const std::scoped_lock running (propagating);
    {
        const std::scoped_lock scoped (lock);

        if (incoming.isEmpty())
            return;

        outgoing.swapWith (incoming);
        incoming.clear();
    }

    propagate();

    const std::scoped_lock scoped (lock);
    // A gathered batch is gone once delivered, whereas one from setBuffer stays readable.
    outgoing.clear();
}

} // namespace midi
