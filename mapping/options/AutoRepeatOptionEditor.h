#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSlider.h"

namespace mapping
{

/** AUTO-REPEAT: the metronome's "Start Time" (the first repeat) and "Repeat Time" in milliseconds
    (a repeat time of 0 repeats nothing) and its "Repeat Acceleration". A text that is not one number
    inside its range leaves its value alone. */
class AutoRepeatOptionEditor : public ParameterOptionEditor
{
public:
    AutoRepeatOptionEditor (int repeatTime, int startTime, double acceleration);

    void storeOptions (Values& options) const override;
    void loadOptions (const Values& options) override;

private:
    ParameterSlider& repeat;
    ParameterSlider& start;
    ParameterSlider& accelerate;
};

} // namespace mapping
