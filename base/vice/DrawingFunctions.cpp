/*
 * Draws dashed outlines, arcs, fitted text and clipped slopes on a graphics context, mixes
 * colours, and combines or rotates images pixel by pixel. The shape helpers build a path or line
 * and draw it with the context's current colour, so the caller sets that first. Erasing and
 * compositing share helpers that work on premultiplied ARGB bytes; they leave the destination
 * alone when a format does not fit, and touch only the area the images have in common from the top
 * left.
 */
#include "base/vice/DrawingFunctions.h"

#include <cmath>
#include <optional>

namespace vice
{

namespace drawing_functions_detail
{

int widthOf (const juce::String& text, const juce::Font& font)
{
    // Rounded up, so that a whole-pixel box of this width does not cut the text's last fraction.
    return (int) std::ceil (font.getStringWidthFloat (text));
}

void strokeDashed (juce::Graphics& g, const juce::Path& outline)
{
    const float dashes[] = { 4.0f, 4.0f };
    juce::Path dashed;
    // Dashes and gaps are 4 long each; the 2 is the length of the array. The result is the outline
    // of the dashes, which is why it is filled and not stroked.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.fillPath (dashed);
}

/** The part of the line inside [left, right], or nothing when it lies outside. */
std::optional<juce::Line<float>> clipSlope (float x1, float y1, float x2, float y2, float left, float right)
{
    // With the ends ordered from left to right, the larger start and the smaller end bound the
    // overlap, whichever way the caller gave the line.
    if (x2 < x1)
    {
        std::swap (x1, x2);
        std::swap (y1, y2);
    }

    const auto start = std::max (x1, left);
    const auto end = std::min (x2, right);

    if (end < start)
        return std::nullopt;

    // The slope from (0, 0) to (10, 20), clipped to 2 and 5, becomes (2, 4) to (5, 10). Equal x
    // values are handled apart, as they would divide by zero.
    const auto yAt = [=] (float x) { return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1); };
    return juce::Line<float> (start, yAt (start), end, yAt (end));
}

/** Multiplies all four channels of a premultiplied pixel by factor / 256, saturating. */
juce::PixelARGB scaled (juce::PixelARGB pixel, juce::uint32 factor)
{
    // A factor of 256 keeps a channel, 128 turns 200 into 100, and 0 clears it. Colour and alpha
    // must shrink together, since a premultiplied colour may not exceed its alpha.
    const auto scale = [factor] (juce::uint8 channel) { return (juce::uint8) std::min (255u, (channel * factor) >> 8); };
    juce::PixelARGB result;
    result.setARGB (scale (pixel.getAlpha()), scale (pixel.getRed()), scale (pixel.getGreen()), scale (pixel.getBlue()));
    return result;
}

juce::PixelARGB& pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    // The cast holds only for ARGB images, so callers check the format first; x and y must lie
    // inside the image.
    return *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
}

} // namespace drawing_functions_detail

void measureTextWidths (const juce::String& text, const juce::Font& font, float smallScale, float largeScale,
                        int& smallWidth, int& width, int& largeWidth)
{
    using drawing_functions_detail::widthOf;
    // Each width is measured with a font of its own height, not scaled from the normal width.
    width = widthOf (text, font);
    smallWidth = widthOf (text, font.withHeight (font.getHeight() * smallScale));
    largeWidth = widthOf (text, font.withHeight (font.getHeight() * largeScale));
}

void drawDashedEllipse (juce::Graphics& g, float x, float y, float width, float height)
{
    juce::Path outline;
    outline.addEllipse (x, y, width, height);
    drawing_functions_detail::strokeDashed (g, outline);
}

void drawDashedRoundedRectangle (juce::Graphics& g, float x, float y, float width, float height,
                                 float cornerWidth, float cornerHeight)
{
    juce::Path outline;
    outline.addRoundedRectangle (x, y, width, height, cornerWidth, cornerHeight);
    drawing_functions_detail::strokeDashed (g, outline);
}

void drawArcPath (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                  float fromRadians, float toRadians)
{
    juce::Path path;
    // One closed outline: along the outer arc, across to the inner arc and back along it in the
    // opposite direction. Passing false to both arcs keeps them in this subpath; a new one would
    // break the ring segment apart. Angles run clockwise from the top.
    path.startNewSubPath (centre.getPointOnCircumference (outerRadius, fromRadians));
    path.addCentredArc (centre.x, centre.y, outerRadius, outerRadius, 0.0f, fromRadians, toRadians, false);
    path.addCentredArc (centre.x, centre.y, innerRadius, innerRadius, 0.0f, toRadians, fromRadians, false);
    path.closeSubPath();
    g.fillPath (path);
}

void drawShrinkingText (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                        juce::Justification justification, float maximumScale, float minimumScale)
{
    // This font is the base for both scales and is put back on both ways out, so the caller's
    // context keeps its font.
    const auto font = g.getCurrentFont();
    const auto smallest = font.getHeight() * minimumScale;

    // Tries heights in steps of one, largest first. A font of 20 with scales 1 and 0.5 is tried
    // from 20 down to 11; the limit of 10 itself is left to the fallback below the loop.
    for (auto height = font.getHeight() * maximumScale; height > smallest; height -= 1.0f)
    {
        const auto sized = font.withHeight (height);
        const auto textWidth = sized.getStringWidthFloat (text);

        if (textWidth < (float) area.getWidth() && height < (float) area.getHeight())
        {
            const auto spareWidth = (float) area.getWidth() - textWidth;
            const auto spareHeight = (float) area.getHeight() - height;
            // The text is placed by hand inside the area from the space left over; without a
            // centred or right flag it stays at the left, and vertically the same holds for the
            // top.
            const auto dx = justification.testFlags (juce::Justification::horizontallyCentred) ? spareWidth * 0.5f
                          : justification.testFlags (juce::Justification::right)               ? spareWidth
                                                                                               : 0.0f;
            const auto dy = justification.testFlags (juce::Justification::verticallyCentred) ? spareHeight * 0.5f
                          : justification.testFlags (juce::Justification::bottom)            ? spareHeight
                                                                                             : 0.0f;
            g.setFont (sized);
            g.drawText (text, juce::Rectangle<float> ((float) area.getX() + dx, (float) area.getY() + dy, textWidth, height),
                        juce::Justification::topLeft, false);
            g.setFont (font);
            return;
        }
    }

    // Nothing fitted, so the smallest size is used and the text may end in an ellipsis.
    g.setFont (font.withHeight (smallest));
    g.drawText (text, area, justification, true);
    g.setFont (font);
}

void drawClippedSlope (juce::Graphics& g, float x1, float y1, float x2, float y2, float left, float right,
                       float thickness)
{
    if (const auto line = drawing_functions_detail::clipSlope (x1, y1, x2, y2, left, right))
        g.drawLine (*line, thickness);
}

void fillClippedSlope (juce::Graphics& g, float x1, float y1, float x2, float y2, float bottom, float left,
                       float right)
{
    // The band lies between the clipped line and the horizontal at bottom; a slope wholly outside
    // left and right fills nothing.
    if (const auto line = drawing_functions_detail::clipSlope (x1, y1, x2, y2, left, right))
    {
        juce::Path band;
        band.startNewSubPath (line->getStart());
        band.lineTo (line->getEnd());
        band.lineTo (line->getEndX(), bottom);
        band.lineTo (line->getStartX(), bottom);
        band.closeSubPath();
        g.fillPath (band);
    }
}

juce::Colour interpolateColourBrightness (juce::Colour colour, float darkening, float brightening, float t)
{
    // At t = 0 the darkening applies in full, at 0.5 the colour is unchanged, and at 1 the
    // brightening applies in full. With darkening 0.8, t = 0.25 darkens by 0.4.
    if (t < 0.5f)
        return colour.darker ((1.0f - 2.0f * t) * darkening);

    if (t > 0.5f)
        return colour.brighter ((t - 0.5f) * 2.0f * brightening);

    return colour;
}

juce::Colour averageColours (juce::Colour a, juce::Colour b)
{
    // The bytes are added as ints, so 200 and 250 give 225 without wrapping.
    const auto mean = [] (juce::uint8 first, juce::uint8 second)
    { return (juce::uint8) juce::roundToInt ((first + second) * 0.5); };

    // The colour channels are not weighted by alpha: a transparent colour counts as much as an
    // opaque one.
    return juce::Colour (mean (a.getRed(), b.getRed()), mean (a.getGreen(), b.getGreen()),
                         mean (a.getBlue(), b.getBlue()), (a.getFloatAlpha() + b.getFloatAlpha()) * 0.5f);
}

void eraseByMask (const juce::Image& source, const juce::Image& mask, juce::Image& destination)
{
    // The raw pixel access below needs ARGB on both sides. The mask may have another format,
    // because it is read through getPixelColour.
    if (source.getFormat() != juce::Image::ARGB || destination.getFormat() != juce::Image::ARGB || ! mask.isValid())
        return;

    const auto width = std::min ({ source.getWidth(), mask.getWidth(), destination.getWidth() });
    const auto height = std::min ({ source.getHeight(), mask.getHeight(), destination.getHeight() });
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData masks (mask, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Mask alpha 0 gives 256, an exact copy; alpha 255 gives 1, which the shift by 8
            // brings to 0 for every channel. The result replaces the destination pixel and is not
            // blended with it.
            const auto keep = 256u - masks.getPixelColour (x, y).getAlpha();
            const auto sourcePixel = drawing_functions_detail::pixelAt (from, x, y);
            drawing_functions_detail::pixelAt (to, x, y) = drawing_functions_detail::scaled (sourcePixel, keep);
        }
}

void compositeOver (juce::Image& destination, const juce::Image& source)
{
    if (destination.getFormat() != juce::Image::ARGB || source.getFormat() != juce::Image::ARGB)
        return;

    const auto width = std::min (source.getWidth(), destination.getWidth());
    const auto height = std::min (source.getHeight(), destination.getHeight());
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto top = drawing_functions_detail::pixelAt (from, x, y);
            auto& below = drawing_functions_detail::pixelAt (to, x, y);
            // The lower pixel keeps the share the upper one lets through. Under a top alpha of
            // 128, an alpha of 255 shrinks to 127, and the sum is 255 again.
            const auto under = drawing_functions_detail::scaled (below, 256u - top.getAlpha());
            // The sum is formed as an int and capped, so a bright pixel cannot wrap round to a
            // dark one.
            const auto add = [] (juce::uint8 p, juce::uint8 q) { return (juce::uint8) std::min (255, p + q); };
            below.setARGB (add (top.getAlpha(), under.getAlpha()), add (top.getRed(), under.getRed()),
                           add (top.getGreen(), under.getGreen()), add (top.getBlue(), under.getBlue()));
        }
}

void drawPlaceholder (juce::Graphics& g, int width, int height, const juce::String& text)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff808080), 0.0f, juce::Colours::black, (float) height));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height);

    if (text.isNotEmpty())
    {
        // The text's height follows the width alone: a placeholder 90 wide gets a font of 30.
        g.setFont ((float) width / 3.0f);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

// Each destination pixel looks up the source pixel that lands on it, which leaves no holes as
// pushing source pixels forward would. The angle is in radians, and positive angles turn the
// picture clockwise. Source and destination must be different images, because pixels still to be
// read would otherwise be overwritten.
void rotateImage (juce::Image& destination, const juce::Image& source, float angle, float pivotX, float pivotY)
{
    const auto format = destination.getFormat();

    if ((format != juce::Image::ARGB && format != juce::Image::RGB) || ! source.isValid())
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);
    const auto sameFormat = source.getFormat() == format;
    const auto cosine = std::cos (angle), sine = std::sin (angle);

    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x)
        {
            const auto dx = (float) x - pivotX, dy = (float) y - pivotY;
            // This turns the offset back by the angle and takes the nearest pixel. With pivot (10,
            // 10) and a quarter turn, destination (10, 15) reads source (15, 10).
            const auto sourceX = juce::roundToInt (pivotX + dx * cosine + dy * sine);
            const auto sourceY = juce::roundToInt (pivotY - dx * sine + dy * cosine);

            // Pixels from outside the source become zero bytes: transparent in ARGB, black in RGB.
            // Equal formats copy the bytes unchanged; others are converted through a colour.
            if (! juce::isPositiveAndBelow (sourceX, from.width) || ! juce::isPositiveAndBelow (sourceY, from.height))
                std::fill_n (to.getPixelPointer (x, y), to.pixelStride, (juce::uint8) 0);
            else if (sameFormat)
                std::copy_n (from.getPixelPointer (sourceX, sourceY), to.pixelStride, to.getPixelPointer (x, y));
            else
                to.setPixelColour (x, y, from.getPixelColour (sourceX, sourceY));
        }
}

} // namespace vice
