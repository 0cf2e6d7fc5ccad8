#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A colour swatch over a checker board, so that transparency shows; optionally with the colour's
    hexadecimal text. It lets mouse clicks through. Message thread only. */
class ColourDisplay : public juce::Component
{
public:
    ColourDisplay (juce::Colour colour, bool showAlpha);

    void setColour (juce::Colour newColour);
    juce::Colour getColour() const noexcept { return colour; }
    void setShowText (bool show);

    /** "#AARRGGBB" with alpha, else "#RRGGBB". */
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    bool showAlpha;
    bool showText = false;
    juce::Colour colour;

    JUCE_LEAK_DETECTOR (ColourDisplay)
};

} // namespace vice
