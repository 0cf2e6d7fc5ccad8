#pragma once

#include "base/vice/HorizontalLayoutManager.h"
#include "lube/ui/FieldValueEditor.h"

#include <array>

namespace lube
{

/** Edits a duration in three fields for hours, minutes and seconds; an untouched duration keeps
    its fraction of a second, and a value of the milliseconds type keeps its type.
    Message thread only. */
class RelativeTimeEditor : public FieldValueEditor
{
public:
    enum Field { hours, minutes, seconds };

    RelativeTimeEditor();
    ~RelativeTimeEditor() override;

    void grabEditorFocus() override { getField (hours).grabKeyboardFocus(); }

    juce::TextEditor& getField (Field field) noexcept { return fields[(size_t) field]; }

    /** Stores the fields' duration into the subject when the user changed a field. */
    virtual void applyFields() { commitIfTouched(); }

    void resized() override;
    void parentHierarchyChanged() override;

protected:
    void show() override;
    void commit (Value& subject) override;

private:
    vice::HorizontalLayoutManager layout;
    std::array<juce::Label, 3> labels;
    std::array<juce::TextEditor, 3> fields;

    JUCE_LEAK_DETECTOR (RelativeTimeEditor)
};

} // namespace lube
