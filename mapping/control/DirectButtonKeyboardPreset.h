#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/ValueOptionEditor.h"

namespace control
{

/** Sets a normal target to the VALUE on a key press. */
class DirectButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit DirectButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Direct Button", presetId, normalTarget,
                                 { { "action", [] { return mapping::ValueOptionEditor::normalValue (1.0); } } })
    {
    }
};

} // namespace control
