#pragma once

#include "mapping/control/EventSequenceLiveMappingEngineAdapter.h"
#include "midi/editors/MidiMappingTableModel.h"
#include "midi/learning/MidiPresetListModel.h"

namespace midi
{

/** Connects the sequence engine to the MIDI sequence learn window: the events captured are the rows
    of the table, each standing for one event of the chosen group preset. */
class MidiEventSequenceLiveMappingEngineAdapter : public control::EventSequenceLiveMappingEngineAdapter
{
public:
    MidiEventSequenceLiveMappingEngineAdapter (MidiPresetListModel& list, MidiMappingTableModel& table) : presets (list), rows (table) {}

    void setListening (bool on) override { rows.setAccepting (on); }
    /** The events of an existing mapping, each standing for the preset's event of its place. */
    void showEvents (const Events& events) override;
    /** One event for each event of the selected preset, in the preset's order; false (and none)
        before every one has its event. */
    bool getCapturedSequence (Events& events) override;
    void showOptions (const mapping::PresetSettings& settings) override { presets.applySettings (settings); }
    bool readOptions (mapping::PresetSettings& settings) override;
    void* getPresetList() override { return &presets; }

    /** The table's group controls become the preset's events. */
    void presetChanged (const mapping::MappingPreset* preset);

private:
    MidiPresetListModel& presets;
    MidiMappingTableModel& rows;
};

} // namespace midi
