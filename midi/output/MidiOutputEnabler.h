#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace midi
{

/** A device's output is on while its output set wants it ("outEnablingPin") and the device is
    plugged ("pluggedPin"). */
class MidiOutputEnabler : public mapping::Chip
{
public:
    MidiOutputEnabler()
    {
        addInput ("outEnablingPin", outEnabling, "off");
        addInput ("pluggedPin", plugged, "off");
        addOutput ("outEnabledPin", outEnabled);
    }

    void process (mapping::ChipPin*) override { outEnabled->set (outEnabling->get() && plugged->get()); }

private:
    mapping::LogicPin* const outEnabling = new mapping::LogicPin (this);
    mapping::LogicPin* const plugged = new mapping::LogicPin (this);
    mapping::LogicPin* const outEnabled = new mapping::LogicPin (this);
};

} // namespace midi
