#pragma once

#include "mapping/PresetOptionsViewport.h"
#include "mapping/PresetSelector.h"
#include "mapping/control/ChannelChooser.h"
#include "mapping/control/EventSequenceLiveMappingEngine.h"
#include "mapping/control/LiveMapperWindow.h"
#include "midi/editors/MidiEventSequenceComponent.h"
#include "midi/editors/MidiLiveSequenceMappingWindowComponent.h"
#include "midi/learning/MidiEventSequenceLiveMappingEngineAdapter.h"

namespace midi
{

/** The learn window of a group command (a jog wheel): the group presets that serve the command, the
    table of the events captured (each row assigned to one event of the chosen preset), the preset's
    options and an optional name. The learnt mapping follows the table as soon as it is complete; OK
    (usable only then) keeps it after asking about conflicts, Cancel puts the set back. Message thread. */
class MidiLiveSequenceMappingWindow : public control::LiveMapperWindow,
                                      private mapping::MappingPresetListener,
                                      private MidiMappingTableModelListener,
                                      private juce::ComboBox::Listener,
                                      private juce::TextEditor::Listener
{
public:
    MidiLiveSequenceMappingWindow (control::EventSequenceLiveMappingEngine& engine, MidiEventSequenceLiveMappingEngineAdapter& adapter,
                                   MidiPresetListModel& presets, MidiMappingTableModel& table, const juce::String& title,
                                   const juce::String& message, const control::DeviceChoiceList& devices);
    ~MidiLiveSequenceMappingWindow() override;

    void buttonClicked (juce::Button* button) override;
    /** The window's button with that text, or null. */
    juce::Button* findButton (const juce::String& text) const;
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    MidiEventSequenceComponent& getSequenceComponent() noexcept { return sequence; }
    mapping::PresetSelector& getPresetSelector() noexcept { return presetSelector; }
    mapping::PresetOptionsViewport& getOptionsView() noexcept { return optionsView; }
    control::ChannelChooser& getDeviceChooser() noexcept { return deviceChooser; }

private:
    control::EventSequenceLiveMappingEngine& engine;
    MidiEventSequenceLiveMappingEngineAdapter& adapter;
    MidiPresetListModel& presetList;
    MidiMappingTableModel& tableModel;
    control::ChannelChooser deviceChooser;
    MidiEventSequenceComponent sequence;
    mapping::PresetOptionsViewport optionsView;
    mapping::PresetSelector presetSelector;
    juce::Label deviceLabel { "DeviceChannelLabel", juce::translate ("Target Device") };
    juce::Label nameLabel { "NameLabel", juce::translate ("Optional name") };
    juce::TextEditor nameEditor;
    MidiLiveSequenceMappingWindowComponent content;

    void presetChanged (mapping::MappingPreset* preset) override;
    void presetOptionsChanged (mapping::MappingPreset*) override { engine.optionsChanged(); }
    void tableChanged (MidiMappingTableModel* model) override;
    void comboBoxChanged (juce::ComboBox*) override { engine.setChannel (deviceChooser.getSelectedDevice()); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override { engine.setName (nameEditor.getText()); }
    void textEditorFocusLost (juce::TextEditor&) override { engine.setName (nameEditor.getText()); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
};

} // namespace midi
