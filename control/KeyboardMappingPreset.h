#pragma once

#include "control/MappingPreset.h"

namespace control
{

/** A preset mapping a computer key to a control. */
class KeyboardMappingPreset : public MappingPreset
{
public:
    using MappingPreset::MappingPreset;
};

} // namespace control
