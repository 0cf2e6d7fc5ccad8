#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace video
{

/** A display as the toolkit reports it: its full area, whether it is the main one, and its
    refresh rate when it tells one. */
struct DisplayRefresh
{
    juce::Rectangle<int> area;
    bool isMain = false;
    std::optional<double> refreshHz;

    /** The refresh the output's pace follows. While the output shows (shownOutput: its window's
        area on the screen), that of the display holding the most of it; otherwise the main
        display's, where the program's window and its preview are. None when that display tells
        none or no display holds the output. */
    static std::optional<double> refreshFor (const juce::Array<DisplayRefresh>& displays,
                                             std::optional<juce::Rectangle<int>> shownOutput);
};

} // namespace video
