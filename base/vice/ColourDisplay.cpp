/*
 * Paints a colour over a checker board inside a one-pixel outline, with its hexadecimal value on
 * top when asked. The setters only store a value and request a repaint; paint then derives the
 * tiles, the text and the text's colour from the fields.
 */
#include "base/vice/ColourDisplay.h"

namespace vice
{

ColourDisplay::ColourDisplay (juce::Colour colourToShow, bool shouldShowAlpha)
    : showAlpha (shouldShowAlpha), colour (colourToShow)
{
    setInterceptsMouseClicks (false, false);
}

void ColourDisplay::setColour (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void ColourDisplay::setShowText (bool show)
{
    showText = show;
    repaint();
}

juce::String ColourDisplay::getText() const
{
    // toHexString gives no leading zeros, so 10 becomes "a" and is padded to "0A"; every component
    // must take two digits.
    const auto hex = [] (juce::uint8 component) { return juce::String::toHexString ((int) component).paddedLeft ('0', 2).toUpperCase(); };
    return "#" + (showAlpha ? hex (colour.getAlpha()) : juce::String())
               + hex (colour.getRed()) + hex (colour.getGreen()) + hex (colour.getBlue());
}

void ColourDisplay::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
    g.fillCheckerBoard (getLocalBounds().reduced (1).toFloat(), 10.0f, 10.0f,
                        juce::Colour (0xffdddddd).overlaidWith (colour), juce::Colours::white.overlaidWith (colour));

    if (showText)
    {
        g.setFont (juce::Font (14.0f, juce::Font::bold));
        // The text turns black or white against the colour as it looks over white, so a faint
        // black still gets dark text.
        g.setColour (juce::Colours::white.overlaidWith (colour).contrasting (1.0f));
        g.drawText (getText(), 0, 1, getWidth(), getHeight() - 2, juce::Justification::centred, false);
    }
}

} // namespace vice
