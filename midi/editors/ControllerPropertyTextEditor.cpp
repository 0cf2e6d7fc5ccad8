/*
 * Loads one property into a text field and, as its own listener, writes changes back through a
 * reference that must outlive it.
 */
#include "midi/editors/ControllerPropertyTextEditor.h"

namespace control
{

ControllerPropertyTextEditor::ControllerPropertyTextEditor (ControllerInfo& edited, int propertyIndex)
    : juce::TextEditor ("controllerPropertyEditor"), info (edited), index (propertyIndex)
{
    // Loading sends no change message and comes before the listener is added, so it does not write
    // the property back.
    setText (info.getProperty (index), false);
    addListener (this);
}

ControllerPropertyTextEditor::~ControllerPropertyTextEditor()
{
    removeListener (this);
}

bool ControllerPropertyTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::tabKey)
    {
        if (key.getModifiers().isShiftDown())
            moveKeyboardFocusToSibling (false);
        else
            moveKeyboardFocusToSibling (true);

        return true;
    }

    // A key reported as unused travels on to the parent components, where the dialog's shortcuts
    // can take it.
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::escapeKey)
        return false;

    return juce::TextEditor::keyPressed (key);
}

} // namespace control
