#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Centres a secondary window, keeping its size, over the first top-level window when that is another
    window. Returns false, moving nothing, when the first top-level window is this one or there is none. */
bool centreAroundMainWindow (juce::TopLevelWindow& window);

} // namespace vice
