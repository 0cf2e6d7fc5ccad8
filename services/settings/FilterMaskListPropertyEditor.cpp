#include "services/settings/FilterMaskListPropertyEditor.h"

#include "base/vice/Frame.h"
#include "services/settings/FilterMaskListComponent.h"

namespace settings
{

namespace filter_mask_list_property_editor
{

/** A frame that owns what it frames. */
class OwningFrame : public vice::Frame
{
public:
    OwningFrame (std::unique_ptr<juce::Component> c, const juce::String& title)
        : vice::Frame (c.get(), title, juce::BorderSize<int> (20, 4, 4, 4)), content (std::move (c)) {}

private:
    std::unique_ptr<juce::Component> content;
};

} // namespace filter_mask_list_property_editor

std::unique_ptr<juce::Component> FilterMaskListPropertyEditor::createComponent (PropertyValue& value) const
{
    auto frame = std::make_unique<filter_mask_list_property_editor::OwningFrame> (
        std::make_unique<FilterMaskListComponent> (value), juce::translate ("Active Transitions"));
    frame->setSize (540, 380);
    return frame;
}

} // namespace settings
