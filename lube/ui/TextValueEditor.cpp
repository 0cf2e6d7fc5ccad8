/*
 * Connects a text field to a value: attaching a subject or a change of the value fills the field,
 * and losing the focus writes the text back. Return and Escape only move the focus, so committing
 * has a single path through textEditorFocusLost.
 */
#include "lube/ui/TextValueEditor.h"

#include "base/vice/ComponentUtilities.h"

namespace lube
{

TextValueEditor::TextValueEditor()
{
    juce::TextEditor::addListener (this);
    setMultiLine (true, true);
    setIndents (2, 0);
    setSelectAllWhenFocused (true);
}

TextValueEditor::~TextValueEditor()
{
    juce::TextEditor::removeListener (this);
}

void TextValueEditor::valueChanged (Value* value)
{
    if (value != nullptr && acceptsValue (*value))
        showText (getTextOf (*value));
}

void TextValueEditor::subjectAttached()
{
    // Comes before the text is shown, so that text takes the style's font.
    applyFontToAllText (getStyle().getFont());
    showText (getTextOf (*getSubject()));
}

void TextValueEditor::showText (const juce::String& text)
{
    // Without the change message, text shown from the value does not reach the validity callbacks.
    setText (text, false);
    moveCaretToEnd();
}

void TextValueEditor::textEditorTextChanged (juce::TextEditor&)
{
    if (! showsValidity)
        return;

    if (isValidText (getText()))
        textBecameValid();
    else
        textBecameInvalid();
}

void TextValueEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Leaving the field commits it, through the focus-lost callback.
    if (findParentComponentOfClass<juce::TableListBox>() != nullptr)
        vice::focusNearestFocusableAncestor (*this);
    else
        moveKeyboardFocusToSibling (true);
}

void TextValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (getSubject() == nullptr)
        return;

    // The value's text must be back before the focus moves, because losing the focus commits
    // whatever the field holds.
    showText (getTextOf (*getSubject()));
    notifyEditingFinished();
    vice::focusNearestFocusableAncestor (*this);
}

void TextValueEditor::textEditorFocusLost (juce::TextEditor&)
{
    const auto subject = getSubject();

    if (subject == nullptr)
        return;

    // Copied before the commit, as a stored value may notify and valueChanged then replaces the
    // field's text.
    const auto text = getText();

    // Text known to be invalid never reaches commitText. With validity checking off, commitText
    // alone decides whether the field falls back to the value.
    if ((showsValidity && ! isValidText (text)) || ! commitText (text, *subject))
        showText (getTextOf (*subject));

    setHighlightedRegion ({});
    notifyEditingFinished();
}

} // namespace lube
