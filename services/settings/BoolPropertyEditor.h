#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** A toggle (or text button that toggles) for a bool setting, optionally showing the opposite. */
class BoolPropertyEditor : public PropertyEditor
{
public:
    BoolPropertyEditor (const juce::String& buttonText, bool asTextButton, bool inverted);

    PropertyEditor* clone() const override { return new BoolPropertyEditor (*this); }
    bool accepts (const PropertyValue& value) const override;
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    juce::String buttonText;
    bool asTextButton, inverted;

    JUCE_LEAK_DETECTOR (BoolPropertyEditor)
};

} // namespace settings
