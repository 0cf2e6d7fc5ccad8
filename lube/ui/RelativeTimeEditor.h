#pragma once

#include "base/vice/HorizontalLayoutManager.h"
#include "lube/ui/CustomValueEditor.h"

#include <array>

namespace lube
{

/** Edits a duration in three fields for hours, minutes and seconds. Return or leaving a field
    commits what the user changed (an untouched duration keeps its fraction of a second); Escape
    shows the value again. A value of the milliseconds type keeps its type. Message thread only. */
class RelativeTimeEditor : public CustomValueEditor<juce::Component>,
                           private juce::TextEditor::Listener
{
public:
    enum Field { hours, minutes, seconds };

    RelativeTimeEditor();
    ~RelativeTimeEditor() override;

    bool canEdit (const Value&) override { return true; }
    void valueChanged (Value*) override { show(); }
    void grabEditorFocus() override { getField (hours).grabKeyboardFocus(); }

    juce::TextEditor& getField (Field field) noexcept { return fields[(size_t) field]; }

    /** Stores the fields' duration into the subject when the user changed a field. */
    virtual void applyFields();

    void resized() override;
    void parentHierarchyChanged() override;

protected:
    void subjectAttached() override { show(); }
    void subjectDetached() override { show(); }

private:
    vice::HorizontalLayoutManager layout;
    std::array<juce::Label, 3> labels;
    std::array<juce::TextEditor, 3> fields;
    bool touched = false;

    void show();

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    JUCE_LEAK_DETECTOR (RelativeTimeEditor)
};

} // namespace lube
