#pragma once

#include "maquillage/scripting/SkinPresetValue.h"

namespace maquillage
{

/** A named set of parameter values that a skin's manifest offers. */
struct SkinPreset
{
    juce::String presetName, displayName, paramEditorType;
    juce::Array<SkinPresetValue> values;
};

} // namespace maquillage
