#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** A list of choices: an Int setting holds the chosen item's index, a String setting its translated text. */
class ListPropertyEditor : public PropertyEditor
{
public:
    explicit ListPropertyEditor (const juce::StringArray& items);

    PropertyEditor* clone() const override { return new ListPropertyEditor (*this); }
    bool accepts (const PropertyValue& value) const override;
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    juce::StringArray items;

    JUCE_LEAK_DETECTOR (ListPropertyEditor)
};

} // namespace settings
