#pragma once

#include "lube/ui/CustomValueEditor.h"

namespace lube
{

/** A toggle button that edits any value whose type reads as a logic value. A click stores the new
    state at once; the button is disabled while it has no value. Message thread only. */
class LogicValueEditor : public CustomValueEditor<juce::ToggleButton>,
                         private juce::Button::Listener
{
public:
    LogicValueEditor();
    ~LogicValueEditor() override;

    bool canEdit (const Value& value) override;
    void valueChanged (Value* value) override;

protected:
    void subjectAttached() override;
    void subjectDetached() override;

private:
    void buttonClicked (juce::Button*) override;

    JUCE_LEAK_DETECTOR (LogicValueEditor)
};

} // namespace lube
