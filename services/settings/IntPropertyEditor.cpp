#include "services/settings/IntPropertyEditor.h"

#include "services/settings/IntPropertyEditorComponent.h"

namespace settings
{

IntPropertyEditor::IntPropertyEditor (int min, int max, int doubleClick, double f)
    : minimum (min), maximum (max), doubleClickValue (doubleClick), factor (f)
{
}

bool IntPropertyEditor::accepts (const PropertyValue& value) const
{
    return value.isInt() || value.isDouble();
}

std::unique_ptr<juce::Component> IntPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<IntPropertyEditorComponent> ((juce::Slider::SliderStyle) sliderStyle, value,
                                                         minimum, maximum, doubleClickValue, factor);
}

} // namespace settings
