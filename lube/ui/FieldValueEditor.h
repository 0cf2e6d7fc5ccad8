#pragma once

#include "lube/ui/CustomValueEditor.h"

namespace lube
{

/** An editor made of fields that writes back only what the user changed: Return or leaving a
    field commits, Escape shows the value again, and an editor nobody touched commits nothing, so
    showing a value never rounds it to what the fields can show. It takes every value.
    Message thread only. */
class FieldValueEditor : public CustomValueEditor<juce::Component>,
                         protected juce::TextEditor::Listener
{
public:
    bool canEdit (const Value&) override { return true; }
    void valueChanged (Value*) override { showSubject(); }

protected:
    void subjectAttached() override { showSubject(); }
    void subjectDetached() override { showSubject(); }

    /** Fills the fields from the subject, or with zero without one, without change messages. */
    virtual void show() = 0;

    /** Writes the fields into the subject, which the user changed. */
    virtual void commit (Value& subject) = 0;

    void showSubject();

    /** Commits when there is a subject and the user changed a field since it was shown. */
    void commitIfTouched();

    void markTouched() noexcept { touched = true; }

    void textEditorTextChanged (juce::TextEditor&) override { markTouched(); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override { commitIfTouched(); }

private:
    bool touched = false;
};

} // namespace lube
