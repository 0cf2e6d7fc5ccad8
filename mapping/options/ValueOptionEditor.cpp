/*
 * Turns one stored number into a knob position and back, with the scale as the factor between
 * them.
 */
#include "mapping/options/ValueOptionEditor.h"

namespace mapping
{

// The base is complete before the members, so the row can be added here; the base owns the editor
// that `slider` refers to.
ValueOptionEditor::ValueOptionEditor (const juce::String& title, const juce::String& optionName, double minimum, double maximum,
                                      double interval, double optionScale)
    : ParameterOptionEditor (title), option (optionName), scale (optionScale),
      slider (addParameterEditor (std::make_unique<ParameterSlider> ("Value"), "Value"))
{
    slider.setRange (minimum, maximum, interval);
    // The range above already applies: on 5 to 10 the knob starts at 5.
    slider.setInitialValue (1.0);
}

void ValueOptionEditor::storeOptions (Values& options) const
{
    options.emplace (option, juce::String (slider.getValue() * scale));
}

void ValueOptionEditor::loadOptions (const Values& options)
{
    if (const auto* text = find (options, option))
        if (const auto stored = CustomSlider::readNumber (*text))
            slider.setValueQuietly (*stored / scale);
}

} // namespace mapping
