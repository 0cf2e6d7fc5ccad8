#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Text widths, each rounded up to a whole pixel: in the font, and in copies of it scaled in height. */
void measureTextWidths (const juce::String& text, const juce::Font& font, float smallScale, float largeScale,
                        int& smallWidth, int& width, int& largeWidth);

/** The ellipse's outline, 1 pixel wide, in dashes of 4 on and 4 off. */
void drawDashedEllipse (juce::Graphics& g, float x, float y, float width, float height);

/** The rounded rectangle's outline, 1 pixel wide, in dashes of 4 on and 4 off. */
void drawDashedRoundedRectangle (juce::Graphics& g, float x, float y, float width, float height,
                                 float cornerWidth, float cornerHeight);

/** Fills a ring segment: from the start of the outer arc along it, then back along the inner arc. */
void drawArcPath (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                  float fromRadians, float toRadians);

/** Draws the text at the largest height from the font's height x maximumScale down (in steps of 1)
    at which it fits the area, placed by the justification; when it never fits above the font's
    height x minimumScale, it is drawn at that height, shortened with an ellipsis. */
void drawShrinkingText (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                        juce::Justification justification, float maximumScale, float minimumScale);

/** Strokes the part of the line from (x1, y1) to (x2, y2) that lies between left and right. */
void drawClippedSlope (juce::Graphics& g, float x1, float y1, float x2, float y2, float left, float right,
                       float thickness);

/** Fills the band between the line from (x1, y1) to (x2, y2) and the height bottom, between left and right. */
void fillClippedSlope (juce::Graphics& g, float x1, float y1, float x2, float y2, float bottom, float left,
                       float right);

/** t below 0.5 darkens by (1 - 2t) x darkening, above 0.5 brightens by (t - 0.5) x 2 x brightening. */
juce::Colour interpolateColourBrightness (juce::Colour colour, float darkening, float brightening, float t);

/** Red, green and blue each the rounded mean of the two; alpha the mean of the two alphas. */
juce::Colour averageColours (juce::Colour a, juce::Colour b);

/** destination = source with every channel scaled by (256 - mask alpha) / 256. Source and destination
    are ARGB; other formats, and pixels outside any of the three images, are left alone. */
void eraseByMask (const juce::Image& source, const juce::Image& mask, juce::Image& destination);

/** Composites the (premultiplied) ARGB source over an ARGB destination, saturating each channel.
    Other formats are left alone. */
void compositeOver (juce::Image& destination, const juce::Image& source);

/** A grey-to-black gradient in a white outline, with the text centred in a font a third of the width high. */
void drawPlaceholder (juce::Graphics& g, int width, int height, const juce::String& text);

/** Every destination pixel takes the nearest source pixel found by turning its position back by
    angle radians about the pivot; positions outside the source give transparent black. ARGB and RGB
    destinations only; others are left alone. */
void rotateImage (juce::Image& destination, const juce::Image& source, float angle, float pivotX, float pivotY);

} // namespace vice
