#pragma once

#include "lube/ui/CustomValueEditor.h"

namespace lube
{

/** Edits a byte count as a whole number and a unit (Bytes, KB, MB, GB). It shows a count in the
    largest unit that keeps the number whole-ish (1536 shows as 1 KB) and commits on Return, on
    leaving the number field and on a change of unit, but only what the user changed: a count the
    user did not touch is never rounded to its display. Escape shows the value again.
    Message thread only. */
class BytesEditor : public CustomValueEditor<juce::Component>,
                    private juce::ComboBox::Listener,
                    private juce::TextEditor::Listener
{
public:
    BytesEditor();
    ~BytesEditor() override;

    bool canEdit (const Value&) override { return true; }
    void valueChanged (Value*) override { show(); }
    void grabEditorFocus() override { numberField.grabKeyboardFocus(); }

    juce::TextEditor& getNumberField() noexcept { return numberField; }
    juce::ComboBox& getUnitBox() noexcept { return unitBox; }

    void resized() override;

protected:
    void subjectAttached() override { show(); }
    void subjectDetached() override { show(); }

private:
    juce::TextEditor numberField;
    juce::ComboBox unitBox;
    bool touched = false;

    void show();
    void commit();

    void comboBoxChanged (juce::ComboBox*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    JUCE_LEAK_DETECTOR (BytesEditor)
};

} // namespace lube
