/*
 * Passes a value change on to the registered listeners, naming this editor as the source.
 */
#include "mapping/options/ParameterEditor.h"

namespace mapping
{

void ParameterEditor::notifyChanged()
{
    core::NullaryNotification<ParameterEditor, ParameterEditorListener, &ParameterEditorListener::parameterChanged> changed;
    listeners.notify (this, changed);
}

} // namespace mapping
