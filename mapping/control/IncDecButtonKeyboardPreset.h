#pragma once

#include "mapping/control/KeyboardMappingPreset.h"
#include "mapping/options/AutoRepeatOptionEditor.h"
#include "mapping/options/SwitchOptionEditor.h"
#include "mapping/options/ValueOptionEditor.h"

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
                                 { { "action", [] { return mapping::ValueOptionEditor::normalValue (0.0); } },
                                   { "metronom", [] { return new mapping::AutoRepeatOptionEditor (12, 1000, 0.0); } },
                                   { {}, [] { return mapping::SwitchOptionEditor::autoReset(); } } })
    {
    }
};

} // namespace control
