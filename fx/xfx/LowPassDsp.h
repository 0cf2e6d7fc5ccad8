#pragma once

#include "fx/xfx/Dsp.h"

namespace xfx
{

/** "LowPass" over the ladder low-pass module. Parameter 1 of the module is hidden. */
class LowPassDsp final : public Dsp
{
public:
    LowPassDsp();
    juce::String formatValue (int index, float value) const override;
};

} // namespace xfx
