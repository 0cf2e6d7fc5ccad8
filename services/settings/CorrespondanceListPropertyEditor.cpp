/*
 * Accepts every value and builds the association list for it, handing the finished list over to an
 * OwningFrame that carries the title.
 */
#include "services/settings/CorrespondanceListPropertyEditor.h"

#include "services/settings/CorrespondanceListComponent.h"
#include "services/settings/OwningFrame.h"

namespace settings
{

std::unique_ptr<juce::Component> CorrespondanceListPropertyEditor::createComponent (PropertyValue& value) const
{
    return OwningFrame::forList (std::make_unique<CorrespondanceListComponent> (value), "Associations");
}

} // namespace settings
