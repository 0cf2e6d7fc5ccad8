#pragma once

#include "fx/xfx/Dsp.h"

namespace xfx
{

/** "HighPass" over the steep high-pass module. Parameter 1 of the module is hidden. */
class HiPassDsp final : public Dsp
{
public:
    HiPassDsp();
    juce::String formatValue (int index, float value) const override;
};

} // namespace xfx
