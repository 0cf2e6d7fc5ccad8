/*
 * Lays out the controller list above a 50-pixel toolbar, both built from one shared model, which
 * is therefore declared before them.
 */
#include "mapping/control/ControllersEditor.h"

namespace control
{

ControllersEditor::ControllersEditor (ControllerListBase& list) : model (list), listBox (list, model), toolbar (list, model, listBox)
{
    addAndMakeVisible (listBox);
    addAndMakeVisible (toolbar);
}

void ControllersEditor::resized()
{
    auto area = getLocalBounds().reduced (0, 4);
    toolbar.setBounds (area.removeFromBottom (50));
    area.removeFromBottom (4);
    listBox.setBounds (area);
}

} // namespace control
