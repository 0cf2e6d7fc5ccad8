#pragma once

#include "maquillage/scripting/SkinParameter.h"
#include "maquillage/scripting/SkinPreset.h"

namespace maquillage
{

/** One skin listed by a source's manifest. */
struct SkinInfo
{
    bool isDefault = false;
    bool fromManifest = false;
    juce::String name, description, version;
    /** The skin's folder inside the source: the prefix of every path of the skin. */
    juce::String relativeRootPath;
    juce::String preview;
    juce::Array<SkinParameter> parameters;
    juce::Array<SkinPreset> presets;
};

} // namespace maquillage
