/*
 * Tracks whether the fields hold unsaved input, and commits or discards it when editing ends.
 */
#include "lube/ui/FieldValueEditor.h"

namespace lube
{

void FieldValueEditor::showSubject()
{
    show();
    touched = false;
}

void FieldValueEditor::commitIfTouched()
{
    const auto subject = getSubject();

    if (subject == nullptr || ! touched)
        return;

    // Cleared before commit(), so a nested call made during the commit returns early.
    touched = false;
    commit (*subject);
}

void FieldValueEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commitIfTouched();
    notifyEditingFinished();
}

void FieldValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    showSubject();
    notifyEditingFinished();
}

} // namespace lube
