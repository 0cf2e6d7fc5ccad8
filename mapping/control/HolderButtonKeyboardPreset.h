#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/InvertOptionEditor.h"

namespace control
{

/** Holds a logic target on while the key is down (off while down when inverted). */
class HolderButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit HolderButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Holder Button", presetId, logicTarget,
                                 { { "invert", [] { return new mapping::InvertOptionEditor(); } } })
    {
    }
};

} // namespace control
