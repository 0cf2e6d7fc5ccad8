#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The monitors' total areas, in the desktop's order, as the toolkit's displays report them. */
juce::Array<juce::Rectangle<int>> getMonitorAreas();

/** The numbers (counting from 1, in the list's order) of the monitors whose area does not hold
    the point: where a window may go to leave the monitor of the point free. */
juce::Array<int> findMonitorsWithout (const juce::Array<juce::Rectangle<int>>& areas, juce::Point<int> point);

/** Bounds written as four integers (x, y, width, height) separated by blanks, commas, semicolons or
    line breaks; a missing or unreadable number counts as 0. */
juce::Rectangle<int> parseWindowedBounds (const juce::String& text);
juce::String printWindowedBounds (juce::Rectangle<int> bounds);

} // namespace maquillage
