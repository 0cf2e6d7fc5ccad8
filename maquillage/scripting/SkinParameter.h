#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** One parameter of a skin, from its manifest: a "keyword" (a literal text replaced in the skin's
    files) or a "script" (the name of a skin script function called with the value). */
struct SkinParameter
{
    juce::String type, displayName, paramName, defaultParamValue, paramEditorType;
    bool savable = false;
    bool visible = true;
};

} // namespace maquillage
