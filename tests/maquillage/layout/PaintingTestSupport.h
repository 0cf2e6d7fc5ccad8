#pragma once

#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/LayoutComponentStyle.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** What the painter tests share: styles from name/value pairs, and pictures painted by a painter
    compared with reference pictures painted with plain toolkit drawing. */
namespace PaintingTestSupport
{

inline maquillage::LayoutComponentStyle styleOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    maquillage::LayoutComponentStyle style;

    for (const auto& [name, value] : properties)
        style.setProperty (name, value);

    return style;
}

inline juce::Image render (const std::function<void (juce::Graphics&)>& draw, int width = 40, int height = 30)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** Whether two pixels differ by more than the rasteriser's rounding at a clipped edge. */
inline bool differ (juce::Colour a, juce::Colour b, int tolerance = 4)
{
    return std::abs (a.getAlpha() - b.getAlpha()) > tolerance || std::abs (a.getRed() - b.getRed()) > tolerance
           || std::abs (a.getGreen() - b.getGreen()) > tolerance || std::abs (a.getBlue() - b.getBlue()) > tolerance;
}

/** The number of pixels that differ. */
inline int differences (const juce::Image& a, const juce::Image& b, int tolerance = 4)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += differ (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 1 : 0;

    return count;
}

inline bool consoleHas (const juce::String& fragment)
{
    for (const auto& line : maquillage::DeveloperConsole::getInstance().getLines())
        if (line.text.contains (fragment))
            return true;

    return false;
}

/** A picture of four coloured quarters, so misplaced pieces show. */
inline juce::Image quarters (int width, int height)
{
    return render ([=] (juce::Graphics& g)
                   {
                       g.setColour (juce::Colours::red);
                       g.fillRect (0, 0, width / 2, height / 2);
                       g.setColour (juce::Colours::lime);
                       g.fillRect (width / 2, 0, width - width / 2, height / 2);
                       g.setColour (juce::Colours::blue);
                       g.fillRect (0, height / 2, width / 2, height - height / 2);
                       g.setColour (juce::Colours::yellow);
                       g.fillRect (width / 2, height / 2, width - width / 2, height - height / 2);
                   },
                   width, height);
}

} // namespace PaintingTestSupport
