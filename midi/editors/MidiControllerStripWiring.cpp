/*
 * Joins one device's pins to the strip and buttons, and records each connection made so that
 * unwire can undo exactly those. The constructor needs a device that is not null; after unwire the
 * device is null, and both refresh and a second unwire do nothing.
 */
#include "midi/editors/MidiControllerStripWiring.h"

namespace midi
{

MidiControllerStripWiring::MidiControllerStripWiring (MidiControllerStatus& statusStrip, MidiControllerTakeOverTriggers& takeOverButtons,
                                                      core::Ref<MidiControllerMapping> deviceMapping, bool locked)
    : status (statusStrip), takeOver (takeOverButtons), device (std::move (deviceMapping))
{
    connect (status.getEnableMidiInPin(), &device->getEnablingInputPin());
    connect (status.getEnableMidiOutPin(), &device->getOutputEnablingPin());
    connect (status.getEnableHiResPin(), &device->getHiResPin());
    connect (device->getPlugStatePin(), &status.getPluggedPin());
    connect (takeOver.getAllPin(), device->getEventMappingSet().getInput ("allTakeOver"));
    connect (takeOver.getNonePin(), device->getEventMappingSet().getInput ("noTakeOver"));
    // Set directly so the strip shows the present plug state at once; refresh below also reads it
    // to decide whether pairing can be switched.
    status.getPluggedPin().set (device->getPlugStatePin().get());

    auto* mapping = device.get();
    // The check holds a plain pointer, valid while this wiring holds the device; unwire clears it
    // before letting the device go.
    status.setPortCheck ([mapping] (const juce::String&, MidiControllerStatus::Port port) {
        return port == MidiControllerStatus::Port::input ? mapping->isPlugged() : mapping->isOutputOpen();
    });
    // Name and check must be in place before refresh, whose setStates checks the ports with both.
    status.setDeviceName (device->getInputDeviceNamePin().get());
    refresh (locked);
}

void MidiControllerStripWiring::refresh (bool locked)
{
    if (device == nullptr)
        return;

    status.setStates (device->getEnablingInputPin().get(), device->getOutputEnablingPin().get(), device->getHiResPin().get(), locked);
    takeOver.setLocked (locked);
}

void MidiControllerStripWiring::connect (mapping::ChipPin& source, mapping::ChipPin* target)
{
    if (target != nullptr && source.connect (target))
        connections.emplace_back (&source, target);
}

void MidiControllerStripWiring::unwire()
{
    if (device == nullptr)
        return;

    // The recorded pins include the device's own, so they are disconnected before the reference to
    // it is dropped.
    for (auto& [source, target] : connections)
        source->disconnect (target);

    connections.clear();
    status.setPortCheck (nullptr);
    status.setDeviceName ({});
    status.getPluggedPin().set (false);
    takeOver.setLocked (true);
    device = nullptr;
}

} // namespace midi
