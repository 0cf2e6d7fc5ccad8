#pragma once

#include "fx/xfx/Dsp.h"

namespace xfx
{

/** The flanger the program offers, under the module's own name. Parameter 1 of the module is hidden. */
class FlangerDsp final : public Dsp
{
public:
    FlangerDsp();
    juce::String formatValue (int index, float value) const override;
};

} // namespace xfx
