/*
 * Shows the events of a table model between a line of advice and a reset button. The button
 * empties the model, and the model's later notification makes the table read its rows again.
 */
#include "midi/editors/MidiEventSequenceComponent.h"

namespace midi
{

MidiEventSequenceComponent::MidiEventSequenceComponent (MidiMappingTableModel& tableModel) : model (tableModel)
{
    // The model is only referenced: it must outlive this component, whose destructor unregisters
    // from it.
    model.addListener (this);

    info.setFont (juce::Font (12.0f, juce::Font::italic));
    addAndMakeVisible (info);
    resetButton.addListener (this);
    addAndMakeVisible (resetButton);

    table.setHeaderHeight (20);
    table.setRowHeight (20);
    auto& header = table.getHeader();
    header.addColumn ("#", MidiMappingTableModel::numberColumn, 20);
    header.addColumn ("Event", MidiMappingTableModel::eventColumn, 100);
    header.addColumn ("Control", MidiMappingTableModel::controlColumn, 100);
    addAndMakeVisible (table);

    layout.addComponent (&info, 20);
    layout.addComponent (&table);
    layout.addComponent (&resetButton, 20);
}

MidiEventSequenceComponent::~MidiEventSequenceComponent()
{
    resetButton.removeListener (this);
    model.removeListener (this);
}

} // namespace midi
