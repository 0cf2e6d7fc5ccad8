#include "mapping/control/ControllerListBox.h"

namespace control
{

ControllerListBox::ControllerListBox (ControllerListBoxModel& model) : juce::ListBox ("Controllers", &model), rows (model)
{
    setRowHeight (40);
    rows.getList().addListener (this);
    rows.onSelectionChanged = [this] (int)
    {
        if (! selectingQuietly)
            sendSynchronousChangeMessage();
    };
}

ControllerListBox::~ControllerListBox()
{
    rows.onSelectionChanged = nullptr;
    rows.getList().removeListener (this);
}

void ControllerListBox::selectController (const Controller* controller)
{
    const juce::ScopedValueSetter<bool> quiet (selectingQuietly, true);
    const auto row = rows.getList().indexOf (controller);

    if (row >= 0)
        selectRow (row);
    else
        deselectAllRows();
}

core::Ref<Controller> ControllerListBox::getSelectedController() const
{
    return rows.getList().getController (getSelectedRow());
}

void ControllerListBox::listChanged (ControllerListBase*)
{
    const auto selected = getSelectedController();
    updateContent();
    selectController (selected.get());
    repaint();
}

} // namespace control
