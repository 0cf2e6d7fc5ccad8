/*
 * Compares, copies and applies a set of text attributes, and keeps the process-wide default style.
 * That default is a plain pointer shared by all callers, so the style passed to setDefaultStyle
 * must outlive its use or be replaced first.
 */
#include "lube/ui/Style.h"

#include "base/vice/DrawingFunctions.h"
#include "lube/ui/Extent.h"

namespace lube
{

namespace style_detail
{
    const Style* defaultStyle = nullptr;
} // namespace style_detail

Style::Style() = default;

bool Style::operator== (const Style& other) const
{
    // The look-and-feel is compared by address, not by content.
    return font == other.font
        && minimumScale == other.minimumScale
        && maximumScale == other.maximumScale
        && colour == other.colour
        && justification == other.justification
        && lookAndFeel == other.lookAndFeel;
}

bool Style::assignIfChanged (const Style& other)
{
    if (*this == other)
        return false;

    *this = other;
    return true;
}

juce::LookAndFeel& Style::getLookAndFeel() const
{
    return lookAndFeel != nullptr ? *lookAndFeel : juce::LookAndFeel::getDefaultLookAndFeel();
}

void Style::drawText (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text) const
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, area, juce::Justification (justification), true);
}

void Style::measureText (const juce::String& text, Extent& extent) const
{
    int smallest = 0, preferred = 0, largest = 0;
    vice::measureTextWidths (text, font, minimumScale, maximumScale, smallest, preferred, largest);

    // A preferred width of zero means there is nothing to measure, and the extent keeps what it
    // held.
    if (preferred != 0)
        extent.set (smallest, preferred, largest);
}

const Style* Style::getDefaultStyle() noexcept
{
    return style_detail::defaultStyle;
}

void Style::setDefaultStyle (const Style* style) noexcept
{
    style_detail::defaultStyle = style;
}

const Style& Style::getFallbackStyle()
{
    static const Style builtIn;
    // The default is looked up on each call, so a style set later replaces the built-in one for
    // callers that ask again.
    return style_detail::defaultStyle != nullptr ? *style_detail::defaultStyle : builtIn;
}

} // namespace lube
