#pragma once

#include "midi/editors/MidiControllerStatus.h"
#include "midi/editors/MidiControllerTakeOverTriggers.h"
#include "midi/mapping/MidiControllerMapping.h"

#include <utility>
#include <vector>

namespace midi
{

/** Connects a device's status strip and take-over buttons to the device's mapping: the switches drive
    its input, output and 14-bit pairing, its plug state drives the strip, the buttons its take-over.
    The device's objects are held while wired, and every connection goes with `unwire` (when the
    device goes) or with the wiring, so no pin is left pointing at a device that is gone.
    Message thread. */
class MidiControllerStripWiring
{
public:
    MidiControllerStripWiring (MidiControllerStatus& status, MidiControllerTakeOverTriggers& takeOver,
                               core::Ref<MidiControllerMapping> device, bool locked);
    ~MidiControllerStripWiring() { unwire(); }

    /** Sets the switches from the device's pins, quietly; a locked strip (a read-only controller)
        leaves pairing and take-over alone. */
    void refresh (bool locked);
    void unwire();
    bool isWired() const noexcept { return device != nullptr; }

private:
    // The strips belong to the device's tab, which outlives its wiring.
    MidiControllerStatus& status;
    MidiControllerTakeOverTriggers& takeOver;
    core::Ref<MidiControllerMapping> device;
    std::vector<std::pair<mapping::ChipPin*, mapping::ChipPin*>> connections;

    void connect (mapping::ChipPin& source, mapping::ChipPin* target);
};

} // namespace midi
