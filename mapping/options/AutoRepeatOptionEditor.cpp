#include "mapping/options/AutoRepeatOptionEditor.h"

#include <cmath>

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
} // namespace auto_repeat

AutoRepeatOptionEditor::AutoRepeatOptionEditor()
    : ParameterOptionEditor ("AUTO-REPEAT"),
      onOff (addParameterEditor (std::make_unique<ParameterToggleButton> ("ON/OFF"), {})),
      repeat (auto_repeat::withRange (addParameterEditor (std::make_unique<ParameterSlider> ("Repeat Time"), "Repeat time"), 1, 5000, 1, 100)),
      start (auto_repeat::withRange (addParameterEditor (std::make_unique<ParameterSlider> ("First Repeat Time"), "First repeat"), 1, 5000, 1, 500)),
      accelerate (auto_repeat::withRange (addParameterEditor (std::make_unique<ParameterSlider> ("Repeat Acceleration"), "Repeat Acceleration"),
                                          0, 2, 0.1, 0.1))
{
    enableSliders();
}

void AutoRepeatOptionEditor::storeOptions (Values& options) const
{
    options.emplace (auto_repeat::repeatKey, onOff.getToggleState() ? repeat.getValueText() : juce::String ("0"));
    options.emplace (auto_repeat::startKey, start.getValueText());
    options.emplace (auto_repeat::accelerationKey, accelerate.getValueText());
}

void AutoRepeatOptionEditor::loadOptions (const Values& options)
{
    loadRepeatTime (find (options, auto_repeat::repeatKey));
    enableSliders();
    loadFirstRepeatTime (find (options, auto_repeat::startKey));

    if (const auto* text = find (options, auto_repeat::accelerationKey))
        if (const auto acceleration = CustomSlider::readNumber (*text))
            accelerate.setValueQuietly (*acceleration);
}

void AutoRepeatOptionEditor::loadRepeatTime (const juce::String* text)
{
    // A mapping whose options were never opened stores none, and repeats as its template says:
    // the switch stays as the preset set it.
    if (text == nullptr)
        return;

    // Below half a millisecond the metronome never repeats (it rounds to whole milliseconds), and a
    // negative time would have it fire once and stop: both are off, never a 1 ms storm.
    const auto time = CustomSlider::readNumber (*text);
    const auto on = time.has_value() && std::round (*time) >= 1.0;
    onOff.setToggleState (on);

    if (on)
        repeat.setValueQuietly (*time);
}

void AutoRepeatOptionEditor::loadFirstRepeatTime (const juce::String* text)
{
    const auto time = text != nullptr ? CustomSlider::readNumber (*text) : std::nullopt;

    if (! time.has_value())
        return;

    // The metronome waits the repeat time for a first repeat of 0.
    start.setValueQuietly (std::round (*time) == 0.0 ? repeat.getValue() : *time);
}

void AutoRepeatOptionEditor::parameterChanged (ParameterEditor* editor)
{
    if (editor == &onOff)
        enableSliders();

    ParameterOptionEditor::parameterChanged (editor);
}

void AutoRepeatOptionEditor::enableSliders()
{
    for (auto* slider : { &repeat, &start, &accelerate })
        slider->setEnabled (onOff.getToggleState());
}

} // namespace mapping
