#pragma once

#include "mapping/control/IncDecButtonKeyboardPreset.h"

namespace control
{

/** Raises a normal target by the VALUE on a key press. */
class IncButtonKeyboardPreset : public IncDecButtonKeyboardPreset
{
public:
    explicit IncButtonKeyboardPreset (lube::Id presetId) : IncDecButtonKeyboardPreset ("Inc. Button", presetId) {}
};

} // namespace control
