#pragma once

#include <juce_graphics/juce_graphics.h>

namespace video
{

/** The placement arithmetic of the titler's overlays, in sizes relative to the output (1 is the
    whole width or height). Justification flags: 0x01 left, 0x02 right, 0x04 horizontally centred,
    0x08 top, 0x10 bottom, 0x20 vertically centred; left wins over centred over right, and top
    over centred over bottom; no flag of an axis is the left or top edge. */
struct TitlerLayout
{
    enum Justification
    {
        left = 0x01,
        right = 0x02,
        horizontallyCentred = 0x04,
        top = 0x08,
        bottom = 0x10,
        verticallyCentred = 0x20,
        centred = horizontallyCentred | verticallyCentred
    };

    /** An image of the given proportions (its longer side 1), scaled so that its longer side spans
        scale of that output dimension, keeping its proportions on an output of that size. */
    static juce::Point<float> imageSize (float aspectWidth, float aspectHeight, float outputWidth, float outputHeight, float scale);

    /** The top-left corner of a panel of that size under the justification. */
    static juce::Point<float> place (int justification, juce::Point<float> size);

    /** How far a scrolling text may go before it comes round again, across and down. */
    static juce::Range<float> horizontalScrollRange (int justification, float panelWidth);
    static juce::Range<float> verticalScrollRange (int justification, float panelHeight);

    /** The next scroll of an axis: position 0.5 stands still (0), any other moves by 2 × position − 1
        units a second of frame time, coming round at the range's ends. */
    static float scroll (float current, float position, float seconds, juce::Range<float> range);
};

} // namespace video
