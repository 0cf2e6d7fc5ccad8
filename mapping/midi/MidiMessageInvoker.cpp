#include "mapping/midi/MidiMessageInvoker.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"

namespace midi
{

namespace message_invoker
{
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

MidiMessageInvoker::MidiMessageInvoker()
{
    addInput ("midiBuffer", midiBuffer, {});
    addInput ("midiOutput", midiOutput, {});
    addInput ("enablingPin", enabling, "off");
}

MidiMessageInvoker::~MidiMessageInvoker()
{
    stopTimer();
    closeOutput();
}

void MidiMessageInvoker::process (mapping::ChipPin* changed)
{
    if (changed == midiOutput || changed == enabling)
        openOutput();
    else if (changed == midiBuffer)
        send (midiBuffer->getBuffer());
}

void MidiMessageInvoker::send (const juce::MidiBuffer& buffer)
{
    if (toCompanion)
    {
        if (const auto& sender = message_invoker::companion())
            sender (buffer);

        return;
    }

    if (virtualOutput != nullptr)
    {
        if (isVirtualOutputRegistered (virtualOutput))
            virtualOutput->send (buffer);
        else
            virtualOutput = nullptr;
    }

    if (output != nullptr)
        output->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounterHiRes() + 1.0, 0.0);
}

void MidiMessageInvoker::closeOutput()
{
    // Buffers are due 1 ms after they are handed over: a short wait lets the last ones out.
    if (output != nullptr)
    {
        juce::Thread::sleep (2);
        output->stopBackgroundThread();
        output = nullptr;
    }

    virtualOutput = nullptr;
}

void MidiMessageInvoker::openOutput()
{
    closeOutput();
    const auto name = midiOutput->get();
    toCompanion = enabling->get() && name == companionName;

    if (! enabling->get() || toCompanion)
        return;

    for (const auto& device : juce::MidiOutput::getAvailableDevices())
    {
        if (device.name == name)
        {
            output = juce::MidiOutput::openDevice (device.identifier);

            if (output != nullptr)
            {
                startTimer (1000);
                output->startBackgroundThread();
            }

            return;
        }
    }

    virtualOutput = findVirtualOutput (name);
}

void MidiMessageInvoker::setRefreshAddresses (const std::set<control::ControlAddress>& addresses)
{
    const juce::ScopedLock guard (lock);
    refreshAddresses = addresses;
}

void MidiMessageInvoker::timerCallback()
{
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
