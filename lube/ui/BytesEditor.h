#pragma once

#include "lube/ui/FieldValueEditor.h"

namespace lube
{

/** Edits a byte count as a whole number and a unit (Bytes, KB, MB, GB). It shows a count in the
    largest unit that keeps the number whole (1536 shows as 1 KB) and also commits on a change of
    unit. Message thread only. */
class BytesEditor : public FieldValueEditor,
                    private juce::ComboBox::Listener
{
public:
    BytesEditor();
    ~BytesEditor() override;

    void grabEditorFocus() override { numberField.grabKeyboardFocus(); }

    juce::TextEditor& getNumberField() noexcept { return numberField; }
    juce::ComboBox& getUnitBox() noexcept { return unitBox; }

    void resized() override;

protected:
    void show() override;
    void commit (Value& subject) override;

private:
    juce::TextEditor numberField;
    juce::ComboBox unitBox;

    void comboBoxChanged (juce::ComboBox*) override;

    JUCE_LEAK_DETECTOR (BytesEditor)
};

} // namespace lube
