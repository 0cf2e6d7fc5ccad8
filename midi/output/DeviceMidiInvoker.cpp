/*
 * Sends MIDI batches to one named output port: a new name swaps the port, the enabling pin sets a
 * flag, and a batch goes out only when both allow it.
 */
#include "midi/output/DeviceMidiInvoker.h"

namespace midi
{

DeviceMidiInvoker::DeviceMidiInvoker (MidiDeviceLayer& d) : devices (d)
{
    addInput ("midiOutput", midiOutput, {});
    addInput ("enablingPin", enablingPin, "off");
    addInput ("midiBuffer", midiBuffer, {});
}

void DeviceMidiInvoker::process (mapping::ChipPin* changed)
{
    if (changed == midiOutput)
    {
        // The device is opened before the lock is taken, so a slow open does not hold up batches;
        // an empty or failed name leaves the port null.
        auto opened = midiOutput->get().isNotEmpty() ? devices.openOutput (midiOutput->get()) : nullptr;
        const std::scoped_lock scoped (portLock);
        port = std::move (opened);
    }
    else if (changed == enablingPin)
    {
        enabled = enablingPin->get();
    }
    else if (changed == midiBuffer && enabled)
    {
        const auto batch = midiBuffer->getBuffer();
        // Held for the whole batch, so the port cannot be replaced between two messages.
        const std::scoped_lock scoped (portLock);

        if (port != nullptr)
            for (const auto metadata : batch)
                port->sendMessageNow (metadata.getMessage());
    }
}

bool DeviceMidiInvoker::isOutputOpen() const
{
    const std::scoped_lock scoped (portLock);
    return port != nullptr;
}

bool DeviceMidiInvoker::canSend() const
{
    return enabled && isOutputOpen();
}

} // namespace midi
