/*
 * Offers plain text editing for any value that is set, whatever its kind; accepts does the check
 * and createComponent builds the text field.
 */
#include "services/settings/DefaultPropertyEditor.h"

#include "services/settings/StringPropertyEditorComponent.h"

namespace settings
{

bool DefaultPropertyEditor::accepts (const PropertyValue& value) const
{
    return value.isSet();
}

std::unique_ptr<juce::Component> DefaultPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<StringPropertyEditorComponent> (value, true);
}

} // namespace settings
