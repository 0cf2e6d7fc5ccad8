/*
 * Refuses every value until a subclass overrides canEdit, and reports the end of an edit to the
 * listeners through a notification object.
 */
#include "lube/ui/ValueEditor.h"

namespace lube
{

namespace value_editor
{
    class EditingFinished : public core::Notification<ValueEditor, ValueEditorListener>
    {
    public:
        void apply (ValueEditor* editor, ValueEditorListener* listener) override { listener->editingFinished (*editor); }
    };
} // namespace value_editor

bool ValueEditor::canEdit (const Value&)
{
    return false;
}

void ValueEditor::notifyEditingFinished()
{
    // A listener can thus count on a subject being attached when the notification starts.
    if (getSubject() == nullptr)
        return;

    value_editor::EditingFinished notification;
    notify (this, notification);
}

} // namespace lube
