#include "mapping/options/AutoRepeatOptionEditor.h"

namespace mapping
{

namespace auto_repeat
{
const juce::String repeatKey ("Repeat Time"), startKey ("Start Time"), accelerationKey ("Repeat Acceleration");

void setFrom (const MappingOptionEditor::Values& values, const juce::String& key, OptionSlider& slider)
{
    if (const auto found = values.find (key); found != values.end())
        slider.setText (found->second);
}
} // namespace auto_repeat

AutoRepeatOptionEditor::AutoRepeatOptionEditor (int repeatTime, int startTime, double acceleration)
    : repeat (auto_repeat::repeatKey, 0, 10000, repeatTime, true),
      start (auto_repeat::startKey, 0, 10000, startTime, true),
      accelerate (auto_repeat::accelerationKey, -1, 10, acceleration, false)
{
    setName ("AUTO-REPEAT");

    for (auto* slider : { &repeat, &start, &accelerate })
        slider->onChange = [this] { valuesChanged(); };

    addAndMakeVisible (repeat);
    addAndMakeVisible (start);
    addAndMakeVisible (accelerate);
    setSize (300, 72);
}

MappingOptionEditor::Values AutoRepeatOptionEditor::getValues() const
{
    return { { auto_repeat::repeatKey, repeat.getText() },
             { auto_repeat::startKey, start.getText() },
             { auto_repeat::accelerationKey, accelerate.getText() } };
}

void AutoRepeatOptionEditor::setValues (const Values& values)
{
    auto_repeat::setFrom (values, auto_repeat::repeatKey, repeat);
    auto_repeat::setFrom (values, auto_repeat::startKey, start);
    auto_repeat::setFrom (values, auto_repeat::accelerationKey, accelerate);
}

void AutoRepeatOptionEditor::resized()
{
    auto area = getLocalBounds();
    const auto row = area.getHeight() / 3;
    repeat.setBounds (area.removeFromTop (row));
    start.setBounds (area.removeFromTop (row));
    accelerate.setBounds (area);
}

} // namespace mapping
