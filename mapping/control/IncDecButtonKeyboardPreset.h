#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/AutoRepeatOptionEditor.h"
#include "mapping/options/AutoResetOptionEditor.h"
#include "mapping/options/NormalValueOptionEditor.h"

namespace control
{

/** Steps a normal target by the VALUE on a key press, repeating while held; the Inc. and Dec.
    buttons differ only by their templates' action. The AUTO-RESET option is offered but drives no
    object of the graph, so it keeps nothing. */
class IncDecButtonKeyboardPreset : public KeyboardMappingPreset
{
protected:
    IncDecButtonKeyboardPreset (const juce::String& presetName, lube::Id presetId)
        : KeyboardMappingPreset (presetName, presetId, normalTarget,
                                 { { "action", [] { return new mapping::NormalValueOptionEditor(); }, { { "normal", "0" } } },
                                   { "metronom", [] { return new mapping::AutoRepeatOptionEditor(); }, autoRepeatEvery (12) },
                                   { {}, [] { return new mapping::AutoResetOptionEditor(); } } })
    {
    }
};

} // namespace control
