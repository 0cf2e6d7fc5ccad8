#pragma once

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** The desktop's icon for a file (or, for a path that does not exist, for its name's content
    type), from the icon theme the desktop settings name (Adwaita without one), size × size pixels;
    a null image when the theme has none. Message thread. */
juce::Image loadDesktopFileIcon (const juce::String& path, int size);

} // namespace maquillage
