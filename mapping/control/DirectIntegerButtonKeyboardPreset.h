#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/IntegerValueOptionEditor.h"

namespace control
{

/** Sets an integer target to the VALUE on a key press. */
class DirectIntegerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit DirectIntegerButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Direct Integer Button", presetId, integerTarget,
                                 { { "action", [] { return new mapping::IntegerValueOptionEditor ("VALUE", "integer", -100, 100); } } })
    {
    }
};

} // namespace control
