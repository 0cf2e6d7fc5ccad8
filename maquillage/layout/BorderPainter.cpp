/*
 * Merges border properties from successive styles into plain fields and strokes them along the
 * edges of (0, 0, width, height). Until a style sets a solid or dashed type, paint draws nothing.
 * Solid borders go through buildPath and come out as one stroke, while dashed ones are drawn side
 * by side without corners; a custom outline takes the place of either. Strokes are centred on the
 * edge, so half of their thickness falls outside the rectangle.
 */
#include "maquillage/layout/BorderPainter.h"

namespace maquillage
{

namespace BorderPainterHelpers
{

constexpr float controlPointShare = 0.45f;
constexpr float dashLengths[] = { 20.0f, 10.0f };

// An unset property leaves the target alone, so styles applied one after another add up.
template <typename Property, typename Value>
void copyIfSet (const Property& property, Value& target)
{
    if (property.isSet())
        target = property;
}

// Being no template, this overload wins for a LayoutInt with an int target and stores the plain
// number.
void copyIfSet (const LayoutInt& property, int& target)
{
    if (property.isSet())
        target = property.getValue();
}

/** A corner curve from the current point to the end, its control points on the corner's two
    edges at 0.45 of the radius from the corner. */
void curveAround (juce::Path& path, juce::Point<float> start, juce::Point<float> corner, juce::Point<float> end)
{
    path.cubicTo (start + (corner - start) * (1.0f - controlPointShare), end + (corner - end) * (1.0f - controlPointShare), end);
}

} // namespace BorderPainterHelpers

void BorderPainter::applyStyle (const LayoutComponentStyle& style)
{
    using namespace BorderPainterHelpers;

    copyIfSet (style.borderColor, borderColour);
    copyIfSet (style.borderColorActive, borderColourActive);
    copyIfSet (style.borderColorOver, borderColourOver);
    copyIfSet (style.borderColorActiveOver, borderColourActiveOver);
    copyIfSet (style.borderType, borderType);
    copyIfSet (style.borderTop, borderTop);
    copyIfSet (style.borderBottom, borderBottom);
    copyIfSet (style.borderLeft, borderLeft);
    copyIfSet (style.borderRight, borderRight);
    copyIfSet (style.borderRadiusTopLeft, radiusTopLeft);
    copyIfSet (style.borderRadiusTopRight, radiusTopRight);
    copyIfSet (style.borderRadiusBottomLeft, radiusBottomLeft);
    copyIfSet (style.borderRadiusBottomRight, radiusBottomRight);

    // Worked out from the merged fields, not from the style, so it has to follow the copies. A
    // radius of 5 with every width at 0 counts as bordered, and the border type has no say.
    bordered = juce::jmax (borderTop, borderBottom, borderLeft, borderRight) > 0
               || juce::jmax (radiusTopLeft, radiusTopRight, radiusBottomLeft, radiusBottomRight) > 0;
}

void BorderPainter::setSize (int newWidth, int newHeight) noexcept
{
    width = newWidth;
    height = newHeight;
}

void BorderPainter::setBorderColour (const juce::String& colourText)
{
    borderColour = colourText;
}

void BorderPainter::setBorderColourOver (const juce::String& colourText)
{
    borderColourOver = colourText;
}

BorderPainter::Corners BorderPainter::limitedRadii() const
{
    // With a width of 40 a radius of 30 becomes 20, so the two curves of a horizontal side meet in
    // the middle instead of crossing.
    const auto limit = [half = (float) width * 0.5f] (int radius) { return juce::jmin ((float) radius, half); };
    // The order has to match the members of Corners, clockwise from the top left.
    return { limit (radiusTopLeft), limit (radiusTopRight), limit (radiusBottomRight), limit (radiusBottomLeft) };
}

// Walks clockwise: top, right, bottom, left. Each side draws the curve at its far end, and the top
// side also draws the one it starts from. A side that is left out splits the path: top and bottom
// alone give two separate lines.
juce::Path BorderPainter::buildPath (bool fullOutline) const
{
    using namespace BorderPainterHelpers;

    const auto r = limitedRadii();
    const auto w = (float) width;
    const auto h = (float) height;
    const auto drawn = [fullOutline] (int sideWidth) { return fullOutline || sideWidth > 0; };
    const auto rounded = [fullOutline] (float radius, int adjoiningWidth) { return radius > 0.0f && (fullOutline || adjoiningWidth > 0); };

    juce::Path path;
    bool started = false;
    const auto topDrawn = drawn (borderTop);

    if (topDrawn)
    {
        if (rounded (r.topLeft, borderLeft))
        {
            path.startNewSubPath (0.0f, r.topLeft);
            curveAround (path, { 0.0f, r.topLeft }, { 0.0f, 0.0f }, { r.topLeft, 0.0f });
        }
        else
        {
            path.startNewSubPath (0.0f, 0.0f);
        }

        if (rounded (r.topRight, borderRight))
        {
            path.lineTo (w - r.topRight, 0.0f);
            curveAround (path, { w - r.topRight, 0.0f }, { w, 0.0f }, { w, r.topRight });
        }
        else
        {
            path.lineTo (w, 0.0f);
        }

        started = true;
    }

    if (drawn (borderRight))
    {
        if (! started)
            path.startNewSubPath (w, 0.0f);

        started = true;

        if (rounded (r.bottomRight, borderBottom))
        {
            path.lineTo (w, h - r.bottomRight);
            curveAround (path, { w, h - r.bottomRight }, { w, h }, { w - r.bottomRight, h });
        }
        else
        {
            path.lineTo (w, h);
        }
    }

    if (drawn (borderBottom))
    {
        // The current point is at the bottom right only after the right side was drawn. After the
        // top side alone it is still at (w, 0), and continuing from there would draw a diagonal.
        if (! started || (! fullOutline && borderRight == 0))
            path.startNewSubPath (w, h);

        started = true;

        if (rounded (r.bottomLeft, borderLeft))
        {
            path.lineTo (r.bottomLeft, h);
            curveAround (path, { r.bottomLeft, h }, { 0.0f, h }, { 0.0f, h - r.bottomLeft });
        }
        else
        {
            path.lineTo (0.0f, h);
        }
    }

    if (drawn (borderLeft))
    {
        if (! started || (! fullOutline && borderBottom == 0))
            path.startNewSubPath (0.0f, h);

        // A rounded top side began at (0, radius), so the left side stops there to meet it.
        // Without a top side it runs straight up to 0.
        path.lineTo (0.0f, topDrawn && r.topLeft > 0.0f ? r.topLeft : 0.0f);
    }

    return path;
}

juce::Colour BorderPainter::getCurrentColour() const
{
    // Hovering outranks the active state: an active, hovered element without its own combined
    // colour takes the over colour, and the active colour only if that is unset too.
    if (active && mouseOver && borderColourActiveOver.isSet())
        return borderColourActiveOver.getValue();

    if (mouseOver && borderColourOver.isSet())
        return borderColourOver.getValue();

    if (active && borderColourActive.isSet())
        return borderColourActive.getValue();

    return borderColour.getValue();
}

void BorderPainter::paint (juce::Graphics& g) const
{
    using namespace BorderPainterHelpers;

    if (borderType != solid && borderType != dashed)
        return;

    g.setColour (getCurrentColour());

    if (borderType == solid)
    {
        // One stroke has one thickness, so the widest side decides: widths of 1 and 3 are both
        // drawn at 3.
        if (outline.isEmpty())
            g.strokePath (buildPath (false), juce::PathStrokeType ((float) juce::jmax (borderTop, borderBottom, borderLeft, borderRight)));
        else
            g.strokePath (outline, juce::PathStrokeType ((float) borderTop));

        return;
    }

    if (! outline.isEmpty())
    {
        juce::Path dashes;
        juce::PathStrokeType ((float) borderTop).createDashedStroke (dashes, outline, dashLengths, 2);
        g.strokePath (dashes, juce::PathStrokeType ((float) borderTop));
        return;
    }

    paintDashedSides (g);
}

void BorderPainter::paintDashedSides (juce::Graphics& g) const
{
    using namespace BorderPainterHelpers;

    const auto w = (float) width;
    const auto h = (float) height;
    const struct { int sideWidth; juce::Line<float> line; } sides[] = {
        { borderTop, { 0.0f, 0.0f, w, 0.0f } },
        { borderBottom, { 0.0f, h, w, h } },
        { borderLeft, { 0.0f, 0.0f, 0.0f, h } },
        { borderRight, { w, 0.0f, w, h } },
    };

    for (const auto& side : sides)
    {
        if (side.sideWidth <= 0)
            continue;

        juce::Path line, dashes;
        line.addLineSegment (side.line, 0.0f);
        // The dashes come back as closed shapes that already have the side's thickness, hence the
        // fill. Unlike solid sides, each dashed side keeps its own width.
        juce::PathStrokeType ((float) side.sideWidth).createDashedStroke (dashes, line, dashLengths, 2);
        g.fillPath (dashes);
    }
}

} // namespace maquillage
