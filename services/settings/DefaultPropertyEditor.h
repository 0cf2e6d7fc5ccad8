#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** The editor of hidden settings: any set value, edited as its text form. */
class DefaultPropertyEditor : public PropertyEditor
{
public:
    PropertyEditor* clone() const override { return new DefaultPropertyEditor(); }
    bool accepts (const PropertyValue& value) const override;
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    JUCE_LEAK_DETECTOR (DefaultPropertyEditor)
};

} // namespace settings
