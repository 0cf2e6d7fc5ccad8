#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/InvertOptionEditor.h"

namespace control
{

/** Toggles a logic target on a key press, or on its release when inverted. */
class TogglerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit TogglerButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Toggler Button", presetId, logicTarget,
                                 { { "invert", [] { return new mapping::InvertOptionEditor(); } } })
    {
    }
};

} // namespace control
