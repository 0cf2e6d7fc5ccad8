#pragma once

#include "lube/ui/CustomValueEditor.h"

namespace lube
{

/** A combo box of "No" (id 1) and "Yes" (id 2) that edits Yes/No booleans. A choice is stored at once
    and ends the edit; while it has no value it shows nothing. Message thread only. */
class PrettyBoolSelectorEditor : public CustomValueEditor<juce::ComboBox>,
                                 private juce::ComboBox::Listener
{
public:
    PrettyBoolSelectorEditor();
    ~PrettyBoolSelectorEditor() override;

    bool canEdit (const Value& value) override;
    void valueChanged (Value* value) override;

protected:
    void subjectAttached() override;
    void subjectDetached() override;

private:
    void show (Value& value);
    void comboBoxChanged (juce::ComboBox*) override;

    JUCE_LEAK_DETECTOR (PrettyBoolSelectorEditor)
};

} // namespace lube
