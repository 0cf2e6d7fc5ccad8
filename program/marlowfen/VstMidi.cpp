#include "program/marlowfen/VstMidi.h"

#include "mapping/midi/MidiMessageInvoker.h"

namespace marlowfen_engine
{

VstMidi::VstMidi (InputFinder finder) : findInput (std::move (finder))
{
    midi::MidiMessageInvoker::registerVirtualOutput (this);
}

VstMidi::~VstMidi()
{
    midi::MidiMessageInvoker::unregisterVirtualOutput (this);
}

void VstMidi::openInput()
{
    input.store (findInput != nullptr ? findInput() : nullptr);
}

void VstMidi::close()
{
    input.store (nullptr);
}

void VstMidi::processBlock (juce::MidiBuffer& hostBuffer)
{
    if (auto* callback = input.load())
        for (const auto event : hostBuffer)
            callback->handleIncomingMidiMessage (nullptr, event.getMessage());

    hostBuffer.clear();
    const juce::SpinLock::ScopedTryLockType lock (outgoingLock);

    if (! lock.isLocked())
        return;

    // Storage changes hands instead of being copied: nothing is allocated here.
    outgoingFront.swapWith (outgoingBack);
    hostBuffer.swapWith (outgoingFront);
    outgoingFront.clear();
}

void VstMidi::sendMessage (const juce::MidiMessage& message)
{
    const juce::SpinLock::ScopedLockType lock (outgoingLock);
    outgoingBack.addEvent (message, 0);
}

void VstMidi::send (const juce::MidiBuffer& buffer)
{
    for (const auto event : buffer)
        sendMessage (event.getMessage());
}

} // namespace marlowfen_engine
