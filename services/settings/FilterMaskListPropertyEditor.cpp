#include "services/settings/FilterMaskListPropertyEditor.h"

#include "services/settings/FilterMaskListComponent.h"
#include "services/settings/OwningFrame.h"

namespace settings
{

std::unique_ptr<juce::Component> FilterMaskListPropertyEditor::createComponent (PropertyValue& value) const
{
    auto frame = std::make_unique<OwningFrame> (std::make_unique<FilterMaskListComponent> (value),
                                                juce::translate ("Active Transitions"));
    frame->setSize (540, 380);
    return frame;
}

} // namespace settings
