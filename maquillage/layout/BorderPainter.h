#pragma once

#include "maquillage/layout/LayoutComponentStyle.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** Draws the border of a skin element: solid or dashed lines along the sides that have a width,
    with rounded corners, or a custom outline. Widgets paint it after their background and before
    their text. Message thread only. */
class BorderPainter : private LiveInstanceCount<BorderPainter>
{
public:
    enum BorderType
    {
        noBorder = -1,
        solid = 0,
        dashed = 1
    };

    virtual ~BorderPainter() = default;

    /** Copies the border properties the style sets; the others keep their values. */
    virtual void applyStyle (const LayoutComponentStyle& style);

    void setSize (int newWidth, int newHeight) noexcept;
    void setActive (bool isActive) noexcept { active = isActive; }
    void setMouseOver (bool isOver) noexcept { mouseOver = isOver; }
    bool isActive() const noexcept { return active; }
    bool isMouseOver() const noexcept { return mouseOver; }

    /** Colour expressions set by scripts. */
    void setBorderColour (const juce::String& colourText);
    void setBorderColourOver (const juce::String& colourText);

    bool hasBorder() const noexcept { return bordered; }

    /** Replaces the side lines by this outline. */
    void setOutline (const juce::Path& newOutline) { outline = newOutline; }

    /** The sides as an open path: in border mode only the sides that have a width, with the
        corners rounded where both adjoining sides are drawn; with fullOutline every side. */
    juce::Path buildPath (bool fullOutline) const;

    void paint (juce::Graphics& g) const;

    /** The colour for the current state. */
    juce::Colour getCurrentColour() const;

private:
    struct Corners
    {
        float topLeft, topRight, bottomRight, bottomLeft;
    };

    Corners limitedRadii() const;
    void paintDashedSides (juce::Graphics& g) const;

    int width = 0, height = 0;
    bool active = false, mouseOver = false;
    LayoutColor borderColour, borderColourActive, borderColourOver, borderColourActiveOver;
    int borderType = noBorder;
    int borderTop = 0, borderBottom = 0, borderLeft = 0, borderRight = 0;
    int radiusTopLeft = 0, radiusBottomLeft = 0, radiusTopRight = 0, radiusBottomRight = 0;
    juce::Path outline;
    bool bordered = false;
};

} // namespace maquillage
