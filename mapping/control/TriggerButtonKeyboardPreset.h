#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/AutoRepeatOptionEditor.h"

namespace control
{

/** Fires its target on a key press, repeating while the key is held (AUTO-REPEAT). */
class TriggerButtonKeyboardPreset : public KeyboardMappingPreset
{
public:
    explicit TriggerButtonKeyboardPreset (lube::Id presetId)
        : KeyboardMappingPreset ("Trigger Button", presetId, triggerTarget,
                                 { { "metronom", [] { return new mapping::AutoRepeatOptionEditor(); }, autoRepeatEvery (10) } })
    {
    }
};

} // namespace control
