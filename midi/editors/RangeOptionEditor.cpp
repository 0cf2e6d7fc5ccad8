#include "midi/editors/RangeOptionEditor.h"

namespace mapping
{

namespace range_option
{
const juce::String beginKey ("range begin"), endKey ("range end");

ParameterSlider& percentSlider (ParameterSlider& slider, double initial)
{
    slider.setRange (0.0, 100.0, 1.0);
    slider.setInitialValue (initial);
    return slider;
}

void load (const MappingOptionEditor::Values& options, const juce::String& key, ParameterSlider& slider)
{
    if (const auto found = options.find (key); found != options.end())
        slider.setValueQuietly (CustomSlider::readDecimal (found->second) * 100.0);
}
} // namespace range_option

RangeOptionEditor::RangeOptionEditor (const juce::String& title)
    : ParameterOptionEditor (title),
      begin (range_option::percentSlider (addParameterEditor (std::make_unique<ParameterSlider> ("Range Begin"), "Range Begin"), 0.0)),
      end (range_option::percentSlider (addParameterEditor (std::make_unique<ParameterSlider> ("Range End"), "Range End"), 100.0))
{
}

void RangeOptionEditor::storeOptions (Values& options) const
{
    options.emplace (range_option::beginKey, juce::String (begin.getValue() * 0.01));
    options.emplace (range_option::endKey, juce::String (end.getValue() * 0.01));
}

void RangeOptionEditor::loadOptions (const Values& options)
{
    range_option::load (options, range_option::beginKey, begin);
    range_option::load (options, range_option::endKey, end);
}

} // namespace mapping
