#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "mapping/mapped/PopupWindow.h"

namespace mapped
{

/** Passes the MIDI port names chosen in its selector window on: "guiMidiIn" to "midiIn",
    "guiMidiOut" to "midiOut". */
class MidiIOSelectorChip : public mapping::Chip
{
public:
    MidiIOSelectorChip();

    void process (mapping::ChipPin* changed) override;

    static PopupWindow* makeWindow (MidiIOSelectorChip& chip);
    static void windowClosed (MidiIOSelectorChip&) {}

private:
    mapping::StringPin* const guiMidiIn = new mapping::StringPin (this);
    mapping::StringPin* const guiMidiOut = new mapping::StringPin (this);
    mapping::StringPin* const midiIn = new mapping::StringPin (this);
    mapping::StringPin* const midiOut = new mapping::StringPin (this);
};

} // namespace mapped
