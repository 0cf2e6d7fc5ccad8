#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/ValueOptionEditor.h"

namespace control
{

/** Sets an integer target to the VALUE on a key press. */
class DirectIntegerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit DirectIntegerButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Direct Integer Button", presetId, integerTarget,
                                 { { "action", [] { return mapping::ValueOptionEditor::integerValue ("VALUE", "integer", -100, 100, 1); } } })
    {
    }
};

} // namespace control
