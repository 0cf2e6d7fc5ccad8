#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/AutoRepeatOptionEditor.h"
#include "mapping/options/IntegerValueOptionEditor.h"

namespace control
{

/** Adds the VALUE to an integer target on a key press, repeating while held. */
class IncDecKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit IncDecKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Inc.-Dec. Button", presetId, integerTarget,
                                 { { "metronom", [] { return new mapping::AutoRepeatOptionEditor(); }, autoRepeatEvery (12) },
                                   { "action", [] { return new mapping::IntegerValueOptionEditor ("VALUE", "integer", -100, 100); }, { { "integer", "0" } } } })
    {
    }
};

} // namespace control
