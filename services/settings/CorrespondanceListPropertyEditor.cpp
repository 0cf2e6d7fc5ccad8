#include "services/settings/CorrespondanceListPropertyEditor.h"

#include "services/settings/CorrespondanceListComponent.h"
#include "services/settings/OwningFrame.h"

namespace settings
{

std::unique_ptr<juce::Component> CorrespondanceListPropertyEditor::createComponent (PropertyValue& value) const
{
    auto frame = std::make_unique<OwningFrame> (std::make_unique<CorrespondanceListComponent> (value),
                                                juce::translate ("Associations"));
    frame->setSize (540, 380);
    return frame;
}

} // namespace settings
