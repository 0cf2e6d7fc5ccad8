/*
 * Edits a setting's value in a text box that is modal while it has the focus. Gaining focus enters
 * the modal state; Return, Escape and outside clicks all go through endEdit, which gives the focus
 * away. Losing the focus commits the text and leaves the modal state.
 */
#include "services/settings/StringPropertyEditorComponent.h"

namespace settings
{

StringPropertyEditorComponent::StringPropertyEditorComponent (PropertyValue& v, bool isTextMode)
    : PropertyComponent (v, editor), textMode (isTextMode)
{
    addAndMakeVisible (editor);
    takeEnabledFlag();
    refreshFromValue();
    editor.addListener (this);
}

StringPropertyEditorComponent::~StringPropertyEditorComponent()
{
    // Removed before leaving the modal state, so no focus loss during destruction can call commit.
    editor.removeListener (this);

    if (isCurrentlyModal (false))
        exitModalState (0);
}

void StringPropertyEditorComponent::resized()
{
    editor.setBounds (getLocalBounds());
}

void StringPropertyEditorComponent::refreshFromValue()
{
    editor.setText (textMode ? value.toString() : value.getString(), false);
}

void StringPropertyEditorComponent::commit()
{
    if (textMode)
        value.setFromString (editor.getText());
    else
        value.setString (editor.getText());
}

void StringPropertyEditorComponent::endEdit()
{
    // Focus goes to the window, so the loss of focus commits and leaves the modal state.
    editor.giveAwayKeyboardFocus();

    // A component that is its own top level, or whose window wants no focus, just gives the focus
    // away.
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this && window->getWantsKeyboardFocus())
        window->grabKeyboardFocus();
}

void StringPropertyEditorComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    endEdit();
    // Sets the value here as well, whether or not the focus-loss callback has run by now.
    commit();
}

void StringPropertyEditorComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Shown again first, so the loss of focus commits the value as it was.
    refreshFromValue();
    endEdit();
}

void StringPropertyEditorComponent::textEditorFocusLost (juce::TextEditor&)
{
    commit();

    if (isCurrentlyModal (false))
        exitModalState (0);
}

void StringPropertyEditorComponent::focusOfChildComponentChanged (FocusChangeType)
{
    // The modal check stops further focus changes from entering the state twice; the last argument
    // keeps the component from being deleted on dismissal.
    if (editor.hasKeyboardFocus (false) && ! isCurrentlyModal (false))
        enterModalState (true, nullptr, false);
}

void StringPropertyEditorComponent::inputAttemptWhenModal()
{
    endEdit();

    // Still modal means the focus-loss callback has not run yet, so its work is done here.
    if (isCurrentlyModal (false))
    {
        commit();
        exitModalState (0);
    }
}

} // namespace settings
