#include "services/settings/FilterMaskListPropertyEditor.h"

#include "services/settings/FilterMaskListComponent.h"
#include "services/settings/OwningFrame.h"

namespace settings
{

std::unique_ptr<juce::Component> FilterMaskListPropertyEditor::createComponent (PropertyValue& value) const
{
    return OwningFrame::forList (std::make_unique<FilterMaskListComponent> (value), "Active Transitions");
}

} // namespace settings
