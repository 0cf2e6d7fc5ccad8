/*
 * Holds the settings of a slider and builds one on request. The component gets this editor by
 * reference and reads range, step, style and text box from it in its constructor.
 */
#include "services/settings/DoublePropertyEditor.h"

#include "services/settings/DoublePropertyEditorComponent.h"

namespace settings
{

DoublePropertyEditor::DoublePropertyEditor (double min, double max, double step, juce::Slider::SliderStyle style,
                                            juce::Slider::TextEntryBoxPosition textBox)
    : interval (step), minimum (min), maximum (max), sliderStyle (style), textBoxPosition (textBox)
{
}

bool DoublePropertyEditor::accepts (const PropertyValue& value) const
{
    // Both number kinds share one slider; the component picks the matching setter when it writes.
    return value.isInt() || value.isDouble();
}

std::unique_ptr<juce::Component> DoublePropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<DoublePropertyEditorComponent> (value, *this);
}

} // namespace settings
