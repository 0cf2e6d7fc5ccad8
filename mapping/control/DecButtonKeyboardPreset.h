#pragma once

#include "mapping/control/IncDecButtonKeyboardPreset.h"

namespace control
{

/** Lowers a normal target by the VALUE on a key press. */
class DecButtonKeyboardPreset : public IncDecButtonKeyboardPreset
{
public:
    explicit DecButtonKeyboardPreset (lube::Id presetId) : IncDecButtonKeyboardPreset ("Dec. Button", presetId) {}
};

} // namespace control
