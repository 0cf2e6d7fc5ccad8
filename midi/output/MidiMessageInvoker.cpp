/*
 * Plays the batches of its buffer pin on the output the name pin selects, as long as the enabling
 * pin is on; process tells the three apart by the changed pin.
 */
#include "midi/output/MidiMessageInvoker.h"

namespace midi
{

MidiMessageInvoker::MidiMessageInvoker (MidiDeviceLayer& d) : devices (d)
{
    addInput ("midiOutput", midiOutput, {});
    addInput ("enablingPin", enablingPin, "off");
    addInput ("midiBuffer", midiBuffer, {});
}

void MidiMessageInvoker::process (mapping::ChipPin* changed)
{
    if (changed == midiOutput)
    {
        auto opened = midiOutput->get().isNotEmpty() ? devices.openOutput (midiOutput->get()) : nullptr;
        const std::scoped_lock scoped (portLock);
        // The former port is released under the lock, after any batch still being sent through it.
        port = std::move (opened);
    }
    else if (changed == enablingPin)
    {
        enabled = enablingPin->get();
    }
    else if (changed == midiBuffer && enabled)
    {
        const auto batch = midiBuffer->getBuffer();
        const std::scoped_lock scoped (portLock);

        // Without an open port the batch is dropped, not kept for later.
        if (port != nullptr)
            for (const auto metadata : batch)
                port->sendMessageNow (metadata.getMessage());
    }
}

bool MidiMessageInvoker::isOutputOpen() const
{
    const std::scoped_lock scoped (portLock);
    return port != nullptr;
}

} // namespace midi
