#include "mapping/options/AutoRepeatOptionEditor.h"

namespace mapping
{

namespace auto_repeat
{
const juce::String repeatKey ("Repeat Time"), startKey ("Start Time"), accelerationKey ("Repeat Acceleration");

ParameterSlider& withRange (ParameterSlider& slider, double minimum, double maximum, double interval, double initial)
{
    slider.setRange (minimum, maximum, interval);
    slider.setInitialValue (initial);
    return slider;
}

void load (const MappingOptionEditor::Values& options, const juce::String& key, ParameterSlider& slider)
{
    if (const auto found = options.find (key); found != options.end())
        slider.loadValueText (found->second);
}
} // namespace auto_repeat

AutoRepeatOptionEditor::AutoRepeatOptionEditor (int repeatTime, int startTime, double acceleration)
    : ParameterOptionEditor ("AUTO-REPEAT"),
      repeat (auto_repeat::withRange (addParameterEditor (std::make_unique<ParameterSlider> ("Repeat Time"), "Repeat time"), 0, 10000, 1, repeatTime)),
      start (auto_repeat::withRange (addParameterEditor (std::make_unique<ParameterSlider> ("First Repeat Time"), "First repeat"), 0, 10000, 1, startTime)),
      accelerate (auto_repeat::withRange (addParameterEditor (std::make_unique<ParameterSlider> ("Repeat Acceleration"), "Repeat Acceleration"),
                                          -1, 10, 0, acceleration))
{
}

void AutoRepeatOptionEditor::storeOptions (Values& options) const
{
    options.emplace (auto_repeat::repeatKey, repeat.getValueText());
    options.emplace (auto_repeat::startKey, start.getValueText());
    options.emplace (auto_repeat::accelerationKey, accelerate.getValueText());
}

void AutoRepeatOptionEditor::loadOptions (const Values& options)
{
    auto_repeat::load (options, auto_repeat::repeatKey, repeat);
    auto_repeat::load (options, auto_repeat::startKey, start);
    auto_repeat::load (options, auto_repeat::accelerationKey, accelerate);
}

} // namespace mapping
