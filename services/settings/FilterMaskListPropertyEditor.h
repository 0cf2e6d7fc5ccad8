#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** Edits the active transitions of a string setting: a frame titled "Active Transitions" holding a
    settings::FilterMaskListComponent, 540 by 380. */
class FilterMaskListPropertyEditor : public PropertyEditor
{
public:
    PropertyEditor* clone() const override { return new FilterMaskListPropertyEditor (*this); }
    bool accepts (const PropertyValue&) const override { return true; }
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;
    bool isLargeEditor() const override { return true; }
    int getPreferredHeight() const override { return 380; }
};

} // namespace settings
