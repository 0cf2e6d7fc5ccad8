#pragma once

#include "control/midi/MidiPresetRegistry.h"
#include "mapping/Chip.h"
#include "mapping/control/EventSequenceLiveMappingEngine.h"
#include "mapping/control/LiveMapper.h"
#include "mapping/midi/MidiEventPin.h"
#include "midi/editors/MidiLiveSequenceMappingWindow.h"
#include "midi/learning/MidiEventSequenceLiveMappingEngineAdapter.h"
#include "midi/mapping/MidiEventMappingSet.h"

namespace midi
{

/** Learns the several events of a group command (a jog wheel and its touch sensor) for one entry of
    a device's input set: events arriving on "input" become rows of the window's table (not those
    that drive a modifier, unless the command is a modifier itself) and go on through "output".
    Events may come from any thread; the rest is message-thread work. */
class MidiEventSequenceLiveMapper : public control::LiveMapper, public mapping::Chip
{
public:
    MidiEventSequenceLiveMapper (MidiEventMappingSet& set, const control::EventMapping& entry, int index,
                                 control::LiveMappingQuestion ask = control::askInAlertWindow,
                                 const control::PresetRegistry<MidiMappingPreset>* registry = MidiPresetRegistry::getInstance());
    ~MidiEventSequenceLiveMapper() override;

    mapping::ChipPin* getInputPin() override { return input; }
    mapping::ChipPin* getOutputPin() override { return output; }
    juce::Component* createWindow (juce::Component* parent) override;
    void deleteWindow() override { window = nullptr; }

    void process (mapping::ChipPin* changed) override;

    MidiLiveSequenceMappingWindow* getWindow() const noexcept { return window.get(); }
    control::EventSequenceLiveMappingEngine& getEngine() noexcept { return *engine; }
    MidiPresetListModel& getPresetList() noexcept { return *presetList; }
    MidiMappingTableModel& getTable() noexcept { return *table; }

private:
    MidiEventMappingSet& set;
    const control::EventMapping target;
    const bool modifierTarget;
    MidiEventPin* const input = new MidiEventPin (this);
    MidiEventPin* const output = new MidiEventPin (this);
    std::unique_ptr<MidiPresetListModel> presetList;
    std::unique_ptr<MidiMappingTableModel> table;
    std::unique_ptr<MidiEventSequenceLiveMappingEngineAdapter> adapter;
    std::unique_ptr<control::EventSequenceLiveMappingEngine> engine;
    std::unique_ptr<MidiLiveSequenceMappingWindow> window;
};

} // namespace midi
