#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The bytes of one of the skin engine's own files, compiled into the program: "application.xml"
    (the layout debug window's skin), "manifest.xml", and the console toolbar's icons
    "attachDebugger.svg", "reloadSkin.svg" and "clear.svg". Null and size 0 for any other name.
    The bytes live as long as the program. Any thread. */
const char* getNamedResource (const juce::String& name, int& sizeInBytes);

} // namespace maquillage
