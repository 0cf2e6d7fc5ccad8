#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** The largest width and the largest height among the total areas of the displays with a positive
    size (possibly of different displays); 0 and 0 when there is none. */
void getLargestDisplaySize (int& width, int& height);
void getLargestDisplaySize (const juce::Array<juce::Displays::Display>& displays, int& width, int& height);

/** Lets the window be resized from this minimum up to the largest display size. */
void setResizeLimitsUpToLargestDisplay (juce::ResizableWindow& window, int minimumWidth, int minimumHeight);

/** Gives the keyboard focus to the nearest ancestor that wants it; nothing when none does. */
void focusNearestFocusableAncestor (juce::Component& component);

/** Draws a picture of the whole component (at scale 1, unclipped) into the area with this placement. */
void paintComponentSnapshot (juce::Component& component, juce::Graphics& g, juce::Rectangle<float> area,
                             juce::RectanglePlacement placement);

/** One cubic curve from the centre of a to the centre of b, in their parent's coordinates; its control
    points turn it horizontal or vertical at the ends, whichever is closer to the line between them. */
void buildConnectorPath (const juce::Component& a, const juce::Component& b, juce::Path& path);

/** One cubic curve between the centres that leaves a and reaches b vertically. */
void buildVerticalConnectorPath (const juce::Component& a, const juce::Component& b, juce::Path& path);

/** The vertical connector for components anywhere on screen, in whole pixels of the target's coordinates. */
void buildVerticalConnectorPathIn (const juce::Component& a, const juce::Component& b,
                                   const juce::Component& target, juce::Path& path);

} // namespace vice
