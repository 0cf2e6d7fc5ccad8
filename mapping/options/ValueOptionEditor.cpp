#include "mapping/options/ValueOptionEditor.h"

namespace mapping
{

ValueOptionEditor::ValueOptionEditor (const juce::String& title, const juce::String& optionKey, double minimum, double maximum,
                                      double initial, bool integer)
    : key (optionKey), slider (title, minimum, maximum, initial, integer)
{
    setName (title);
    slider.onChange = [this] { valuesChanged(); };
    addAndMakeVisible (slider);
    setSize (300, 24);
}

ValueOptionEditor* ValueOptionEditor::integerValue (const juce::String& title, const juce::String& option, int minimum, int maximum, int initial)
{
    return new ValueOptionEditor (title, option, minimum, maximum, initial, true);
}

ValueOptionEditor* ValueOptionEditor::normalValue (double initial)
{
    return new ValueOptionEditor ("VALUE", "normal", 0.0, 1.0, initial, false);
}

void ValueOptionEditor::setValues (const Values& values)
{
    if (const auto found = values.find (key); found != values.end())
        slider.setText (found->second);
}

} // namespace mapping
