/*
 * Sends each MIDI buffer to the destination picked by name: the companion sender, an opened device
 * or a registered virtual output. A change of the name or the switch drops the current destination
 * and picks again; a change of the buffer pin sends through whatever is picked then. Two locks
 * split the state: outputLock guards the destination, lock the refresh addresses.
 */
#include "mapping/midi/MidiMessageInvoker.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"

namespace midi
{

namespace message_invoker
{
// Built on first use, so registering works even during static initialisation. The list owns
// nothing: an output must unregister before it is destroyed.
std::vector<VirtualMidiOut*>& virtualOutputs()
{
    static std::vector<VirtualMidiOut*> outputs;
    return outputs;
}

MidiMessageInvoker::CompanionSender& companion()
{
    static MidiMessageInvoker::CompanionSender sender;
    return sender;
}
} // namespace message_invoker

MidiMessageInvoker::MidiMessageInvoker (OutputOpener opener) : openDevice (std::move (opener))
{
    addInput ("midiBuffer", midiBuffer, {});
    addInput ("midiOutput", midiOutput, {});
    addInput ("enablingPin", enabling, "off");
}

MidiMessageInvoker::~MidiMessageInvoker()
{
    closeOutput();
}

void MidiMessageInvoker::process (mapping::ChipPin* changed)
{
    // Either pin leads to a full reopen that reads both, so name and switch may arrive in any
    // order.
    if (changed == midiOutput || changed == enabling)
        openOutput();
    else if (changed == midiBuffer)
        send (midiBuffer->getBuffer());
}

void MidiMessageInvoker::send (const juce::MidiBuffer& buffer)
{
    // Held for the whole buffer, so closeOutput cannot take the port away between two messages.
    const std::scoped_lock scoped (outputLock);

    if (toCompanion)
    {
        // With no sender set the buffer is dropped; it does not fall through to another output.
        if (const auto& sender = message_invoker::companion())
            sender (buffer);

        return;
    }

    if (virtualOutput != nullptr)
    {
        // The output may have gone since it was found, so its pointer is looked up before it is
        // used.
        if (isVirtualOutputRegistered (virtualOutput))
            virtualOutput->send (buffer);
        else
            virtualOutput = nullptr;
    }

    if (output != nullptr)
        for (const auto metadata : buffer)
            output->sendMessageNow (metadata.getMessage());
}

bool MidiMessageInvoker::hasOutput() const
{
    const std::scoped_lock scoped (outputLock);
    return output != nullptr || virtualOutput != nullptr;
}

bool MidiMessageInvoker::isSendingToCompanion() const
{
    const std::scoped_lock scoped (outputLock);
    return toCompanion;
}

// A device switched off or renamed first lets out what it was sent (its last lamps, its
// shut-down sequence), for at most a second.
void MidiMessageInvoker::closeOutput()
{
    stopTimer();
    // Moved out under the lock but drained outside it, so a buffer arriving meanwhile is dropped
    // instead of blocking its thread.
    std::unique_ptr<MidiOutputPort> closing;
    {
        const std::scoped_lock scoped (outputLock);
        closing = std::move (output);
        virtualOutput = nullptr;
        toCompanion = false;
    }

    for (int wait = 0; closing != nullptr && closing->hasPendingMessages() && wait < 1000; ++wait)
        juce::Thread::sleep (1);
}

void MidiMessageInvoker::openOutput()
{
    closeOutput();
    const auto name = midiOutput->get();

    if (! enabling->get())
        return;

    // This name wins over a device or virtual output called the same, and starts no timer.
    if (name == companionName)
    {
        const std::scoped_lock scoped (outputLock);
        toCompanion = true;
        return;
    }

    // Opened before locking, so a slow device does not hold up send.
    auto opened = openDevice != nullptr && name.isNotEmpty() ? openDevice (name) : nullptr;
    const std::scoped_lock scoped (outputLock);

    if (opened == nullptr)
    {
        virtualOutput = findVirtualOutput (name);
        return;
    }

    output = std::move (opened);
    startTimer (1000);
}

void MidiMessageInvoker::setRefreshAddresses (const std::set<control::ControlAddress>& addresses)
{
    const juce::ScopedLock guard (lock);
    refreshAddresses = addresses;
}

void MidiMessageInvoker::timerCallback()
{
    // Changes the interval from 1 s to 5 s: a device opened at 0 s is refreshed at 1, 6 and 11 s.
    startTimer (5000);
    auto* centre = control::ControlCenter::getInstance();

    if (centre == nullptr)
        return;

    const juce::ScopedLock guard (lock);

    for (const auto& address : refreshAddresses)
    {
        control::ControlValue value;

        if (centre->getControlValue (address, value))
        {
            control::ControlState state (address, value);
            state.refreshTag = 1;
            centre->postControlState (state);
        }
    }
}

void MidiMessageInvoker::registerVirtualOutput (VirtualMidiOut* virtualOut)
{
    if (virtualOut != nullptr && ! isVirtualOutputRegistered (virtualOut))
        message_invoker::virtualOutputs().push_back (virtualOut);
}

void MidiMessageInvoker::unregisterVirtualOutput (VirtualMidiOut* virtualOut)
{
    std::erase (message_invoker::virtualOutputs(), virtualOut);
}

VirtualMidiOut* MidiMessageInvoker::findVirtualOutput (const juce::String& name)
{
    // Among equal names the one registered first wins.
    for (auto* candidate : message_invoker::virtualOutputs())
        if (candidate->getName() == name)
            return candidate;

    return nullptr;
}

bool MidiMessageInvoker::isVirtualOutputRegistered (const VirtualMidiOut* virtualOut)
{
    const auto& outputs = message_invoker::virtualOutputs();
    return virtualOut != nullptr && std::find (outputs.begin(), outputs.end(), virtualOut) != outputs.end();
}

void MidiMessageInvoker::setCompanionSender (CompanionSender sender)
{
    message_invoker::companion() = std::move (sender);
}

} // namespace midi
