#include "services/settings/PlaneTransformPropertyEditor.h"

#include "services/settings/PlaneTransformEditorComponent.h"

namespace settings
{

std::unique_ptr<juce::Component> PlaneTransformPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<PlaneTransformEditorComponent> (value);
}

} // namespace settings
