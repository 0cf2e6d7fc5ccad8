#include "mapping/options/ValueOptionEditor.h"

namespace mapping
{

ValueOptionEditor::ValueOptionEditor (const juce::String& title, const juce::String& optionKey, double minimum, double maximum,
                                      double initial, bool integer)
    : ParameterOptionEditor (title), key (optionKey), slider (addParameterEditor (std::make_unique<ParameterSlider> ("Value"), "Value"))
{
    slider.setRange (minimum, maximum, integer ? 1.0 : 0.0);
    slider.setInitialValue (initial);
}

ValueOptionEditor* ValueOptionEditor::integerValue (const juce::String& title, const juce::String& option, int minimum, int maximum, int initial)
{
    return new ValueOptionEditor (title, option, minimum, maximum, initial, true);
}

ValueOptionEditor* ValueOptionEditor::normalValue (double initial)
{
    return new ValueOptionEditor ("VALUE", "normal", 0.0, 1.0, initial, false);
}

void ValueOptionEditor::loadOptions (const Values& options)
{
    if (const auto* text = find (options, key))
        slider.loadValueText (*text);
}

} // namespace mapping
