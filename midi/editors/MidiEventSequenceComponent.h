#pragma once

#include "base/vice/VerticalLayoutManager.h"
#include "midi/editors/MidiMappingTableModel.h"

namespace midi
{

/** The table of the events captured for a group command, with a choice of group control on each row
    and a button that empties the table to capture again. Message thread. */
class MidiEventSequenceComponent : public juce::Component, private juce::Button::Listener, private MidiMappingTableModelListener
{
public:
    explicit MidiEventSequenceComponent (MidiMappingTableModel& model);
    ~MidiEventSequenceComponent() override;

    /** After another preset was chosen: its group controls fill the choices. */
    void refreshTable() { table.updateContent(); }

    juce::TableListBox& getTable() noexcept { return table; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }

    void resized() override { layout.layout (getLocalBounds()); }

private:
    MidiMappingTableModel& model;
    juce::Label info { "infoLabel", "Please assign all midi events to a group control." };
    juce::TextButton resetButton { "Reset Table" };
    juce::TableListBox table { "MidiEventsListBox", &model };
    vice::VerticalLayoutManager layout;

    void buttonClicked (juce::Button*) override { model.resetEvents(); }
    void tableChanged (MidiMappingTableModel*) override { table.updateContent(); }
};

} // namespace midi
