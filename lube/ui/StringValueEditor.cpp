/*
 * Stores edited text only when it differs from the value's.
 */
#include "lube/ui/StringValueEditor.h"

namespace lube
{

StringValueEditor::StringValueEditor (const StringType& type)
    : editedType (type)
{}

bool StringValueEditor::commitText (const juce::String& text, Value& value)
{
    if (value.getString() != text)
        store (text, value);

    // An unchanged text also counts as committed, so the field is not reset.
    return true;
}

} // namespace lube
