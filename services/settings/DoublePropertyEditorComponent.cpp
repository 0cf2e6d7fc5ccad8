/*
 * Keeps a slider and a numeric setting in step: refreshes move the slider silently, and slider
 * moves are written back in the setting's own number type.
 */
#include "services/settings/DoublePropertyEditorComponent.h"

#include "services/settings/DoublePropertyEditor.h"

namespace settings
{

DoublePropertyEditorComponent::DoublePropertyEditorComponent (PropertyValue& v, const DoublePropertyEditor& editor)
    : juce::Slider (editor.getSliderStyle(), editor.getTextBoxPosition()), PropertyComponent (v, *this)
{
    setRange (editor.getMinimum(), editor.getMaximum(), editor.getInterval());
    // The middle of the range: for 2 to 10 this is 2 + 8 * 0.5 = 6.
    setDoubleClickReturnValue (true, editor.getMinimum() + (editor.getMaximum() - editor.getMinimum()) * 0.5);
    setSize (100, 20);
    refreshFromValue();
}

void DoublePropertyEditorComponent::refreshFromValue()
{
    // Without a notification, showing the value does not run valueChanged and write it back.
    setValue (value.getDouble(), juce::dontSendNotification);
}

void DoublePropertyEditorComponent::valueChanged()
{
    if (value.isInt())
        value.setInt (juce::roundToInt (getValue()));
    else
        value.setDouble (getValue());
}

} // namespace settings
