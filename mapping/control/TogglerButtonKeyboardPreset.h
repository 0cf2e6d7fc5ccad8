#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/SwitchOptionEditor.h"

namespace control
{

/** Toggles a logic target on a key press, or on its release when inverted. */
class TogglerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit TogglerButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Toggler Button", presetId, logicTarget,
                                 { { "invert", [] { return mapping::SwitchOptionEditor::invert(); } } })
    {
    }
};

} // namespace control
