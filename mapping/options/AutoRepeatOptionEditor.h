#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSlider.h"
#include "mapping/options/ParameterToggleButton.h"

namespace mapping
{

/** AUTO-REPEAT of a metronome: switched on or off, the "Repeat Time" and the first repeat ("Start
    Time") in milliseconds (1 to 5000) and the "Repeat Acceleration" (0 to 2 in tenths). Off at
    first, with the sliders disabled, at 100, 500 and 0.1.
    Off is stored as a repeat time of "0", as the metronome reads it. Stored texts are brought into
    these ranges as the metronome would have played them: a repeat time that is not a positive
    number switches repeating off, a first repeat of 0 is the repeat time itself, and other numbers
    are clamped; a first repeat or an acceleration that is not one number leaves its slider alone,
    and a key that is missing leaves what it sets alone, the switch too. */
class AutoRepeatOptionEditor : public ParameterOptionEditor
{
public:
    AutoRepeatOptionEditor();

    void storeOptions (Values& options) const override;
    void loadOptions (const Values& options) override;

    ParameterToggleButton& getSwitch() noexcept { return onOff; }
    ParameterSlider& getRepeatTime() noexcept { return repeat; }
    ParameterSlider& getFirstRepeatTime() noexcept { return start; }
    ParameterSlider& getAcceleration() noexcept { return accelerate; }

private:
    ParameterToggleButton& onOff;
    ParameterSlider& repeat;
    ParameterSlider& start;
    ParameterSlider& accelerate;

    void parameterChanged (ParameterEditor* editor) override;
    void enableSliders();
    void loadRepeatTime (const juce::String* text);
    void loadFirstRepeatTime (const juce::String* text);
};

} // namespace mapping
