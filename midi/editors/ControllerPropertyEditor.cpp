/*
 * Joins the text field of one property to its translated label.
 */
#include "midi/editors/ControllerPropertyEditor.h"

namespace control
{

ControllerPropertyEditor::ControllerPropertyEditor (ControllerInfo& info, int index)
    : label ("controllerPropertyLabel", juce::translate (ControllerInfo::getPropertyName (index)) + juce::translate (":")), editor (info, index)
{
    addAndMakeVisible (label);
    addAndMakeVisible (editor);
    // Attached on the left, the label places itself in the 100 pixels that resized leaves free.
    label.attachToComponent (&editor, true);
}

} // namespace control
