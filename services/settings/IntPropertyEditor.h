#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** A bar slider over minimum..maximum in steps of 1 showing value × factor; a double-click returns
    it to doubleClickValue (in slider units). For Int and Double settings. */
class IntPropertyEditor : public PropertyEditor
{
public:
    IntPropertyEditor (int minimum, int maximum, int doubleClickValue, double factor);

    PropertyEditor* clone() const override { return new IntPropertyEditor (*this); }
    bool accepts (const PropertyValue& value) const override;
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

private:
    int minimum, maximum, doubleClickValue;
    double factor;
    int sliderStyle = juce::Slider::LinearBar;

    JUCE_LEAK_DETECTOR (IntPropertyEditor)
};

} // namespace settings
