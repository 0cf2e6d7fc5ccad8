#include "services/settings/IntPropertyEditorComponent.h"

namespace settings
{

IntPropertyEditorComponent::IntPropertyEditorComponent (juce::Slider::SliderStyle style, PropertyValue& v, int minimum,
                                                        int maximum, int doubleClickValue, double f)
    : PropertyComponent (v, *this), factor (f)
{
    setSliderStyle (style);

    if (style == juce::Slider::RotaryVerticalDrag)
        setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    setRange (minimum, maximum, 1.0);
    setDoubleClickReturnValue (true, doubleClickValue);
    refreshFromValue();
}

void IntPropertyEditorComponent::refreshFromValue()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        postMessage (new juce::Message());
        return;
    }

    setValue (value.getDouble() * factor, juce::dontSendNotification);
}

void IntPropertyEditorComponent::handleMessage (const juce::Message&)
{
    refreshFromValue();
}

void IntPropertyEditorComponent::valueChanged()
{
    if (value.isInt())
        value.setInt (juce::roundToInt (getValue() / factor));
    else
        value.setDouble (getValue() / factor);
}

} // namespace settings
