#pragma once

#include "mapping/MappingOptionEditor.h"
#include "mapping/options/OptionSlider.h"

namespace mapping
{

/** AUTO-REPEAT: the metronome's "Start Time" and "Repeat Time" in milliseconds (a repeat time of 0
    repeats nothing) and its "Repeat Acceleration". */
class AutoRepeatOptionEditor : public MappingOptionEditor
{
public:
    AutoRepeatOptionEditor (int repeatTime, int startTime, double acceleration);

    Values getValues() const override;
    void setValues (const Values& values) override;
    void resized() override;

private:
    OptionSlider repeat, start, accelerate;
};

} // namespace mapping
