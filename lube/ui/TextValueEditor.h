#pragma once

#include "lube/ui/CustomValueEditor.h"

namespace lube
{

/** A text field that edits a value through its text. Subclasses say which values it takes, how a
    value reads as text and how a text is written back. The text is committed when the field loses
    the focus, never per keystroke; Return leaves the field (through the enclosing table when it is a
    table cell, otherwise to the next field) and Escape drops the typed text. Message thread only. */
class TextValueEditor : public CustomValueEditor<juce::TextEditor>,
                        private juce::TextEditor::Listener
{
public:
    /** Multi-line with word wrap, indented 2 pixels, selecting all its text when it gains the focus. */
    TextValueEditor();
    ~TextValueEditor() override;

    /** Switches checking of the typed text with isValidText on or off (off at construction). */
    void setShowsValidity (bool shouldShowValidity) noexcept { showsValidity = shouldShowValidity; }

    bool canEdit (const Value& value) override { return acceptsValue (value); }
    void valueChanged (Value* value) override;
    void grabEditorFocus() override { grabKeyboardFocus(); }

protected:
    /** Called after each change of the typed text while validity is shown. */
    virtual void textBecameValid() {}
    virtual void textBecameInvalid() {}

    virtual bool acceptsValue (const Value& value) = 0;
    virtual juce::String getTextOf (const Value& value) = 0;
    virtual bool isValidText (const juce::String& text) = 0;

    /** Writes the text into the value; false when it cannot, the field then showing the value again. */
    virtual bool commitText (const juce::String& text, Value& value) = 0;

    void subjectAttached() override;

private:
    bool showsValidity = false;

    /** Replaces the text without a change message, the caret after it. */
    void showText (const juce::String& text);

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    JUCE_LEAK_DETECTOR (TextValueEditor)
};

} // namespace lube
