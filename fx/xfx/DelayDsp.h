#pragma once

#include "fx/xfx/Dsp.h"

namespace xfx
{

/** The delay the program offers: "Delay" over the echo module, its time a time in milliseconds that can follow the tempo. Parameter 1 of the module is hidden. */
class DelayDsp final : public Dsp
{
public:
    DelayDsp();
    juce::String formatValue (int index, float value) const override;
};

} // namespace xfx
