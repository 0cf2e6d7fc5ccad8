#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/AutoRepeatOptionEditor.h"
#include "mapping/options/ValueOptionEditor.h"

namespace control
{

/** Adds the VALUE to an integer target on a key press, repeating while held. */
class IncDecKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit IncDecKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Inc.-Dec. Button", presetId, integerTarget,
                                 { { "metronom", [] { return new mapping::AutoRepeatOptionEditor (12, 1000, 0.0); } },
                                                    { "action", [] { return mapping::ValueOptionEditor::integerValue ("VALUE", "integer", -100, 100, 0); } } })
    {
    }
};

} // namespace control
