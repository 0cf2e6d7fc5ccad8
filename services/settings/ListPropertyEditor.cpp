#include "services/settings/ListPropertyEditor.h"

#include "services/settings/ListPropertyEditorComponent.h"

namespace settings
{

ListPropertyEditor::ListPropertyEditor (const juce::StringArray& choices) : items (choices) {}

bool ListPropertyEditor::accepts (const PropertyValue& value) const
{
    return value.isInt() || value.isString();
}

std::unique_ptr<juce::Component> ListPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<ListPropertyEditorComponent> (value, items);
}

} // namespace settings
