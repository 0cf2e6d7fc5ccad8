#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/NormalValueOptionEditor.h"

namespace control
{

/** Sets a normal target to the VALUE on a key press. */
class DirectButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit DirectButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Direct Button", presetId, normalTarget,
                                 { { "action", [] { return new mapping::NormalValueOptionEditor(); }, { { "normal", "1" } } } })
    {
    }
};

} // namespace control
