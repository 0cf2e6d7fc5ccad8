#include "mapping/control/ControllerListBox.h"

namespace control
{

ControllerListBox::ControllerListBox (ControllerListBase& list, ControllerListBoxModel& model)
    : juce::ListBox ("Controllers", &model), controllers (list), rows (model)
{
    setRowHeight (68);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00FFFFFF));
    rows.addChangeListener (this);
    controllers.addListener (this);
}

ControllerListBox::~ControllerListBox()
{
    controllers.removeListener (this);
    rows.removeChangeListener (this);
}

void ControllerListBox::selectController (const Controller* controller)
{
    // The selection follows the mapping here: telling the listeners would attach it again.
    const juce::ScopedValueSetter<bool> quiet (selectingQuietly, true);
    const auto row = rows.getRowForIndex (controllers.indexOf (controller));

    if (row >= 0)
        selectRow (row);
    else
        deselectAllRows();
}

core::Ref<Controller> ControllerListBox::getSelectedController() const
{
    return rows.getController (getSelectedRow());
}

void ControllerListBox::showMatching (const juce::String& text, const Controller* selected)
{
    // Fewer rows may drop the selection or leave it on another controller: the mapping keeps its
    // controller whatever is shown.
    const juce::ScopedValueSetter<bool> quiet (selectingQuietly, true);
    rows.setFilter (text);
    updateContent();
    selectController (selected);
}

void ControllerListBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! selectingQuietly)
        sendSynchronousChangeMessage();

    rows.updateDialogLookAndFeel (getLookAndFeel());
}

void ControllerListBox::listChanged (ControllerListBase*)
{
    // Rows move when controllers come and go: the selected controller stays selected.
    showMatching ({}, getSelectedController().get());
    repaint();
}

} // namespace control
