#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

class Extent;

/** A text style inherited down a tree of surfaces: a font, the range of scales at which text is
    measured, a colour, a justification and a look-and-feel (not owned). Copied and compared field
    by field. */
class Style
{
public:
    Style();

    bool operator== (const Style& other) const;
    bool operator!= (const Style& other) const { return ! operator== (other); }

    /** Copies other in when it differs; returns whether it did. */
    bool assignIfChanged (const Style& other);

    const juce::Font& getFont() const noexcept { return font; }
    void setFont (const juce::Font& newFont) { font = newFont; }
    float getMinimumScale() const noexcept { return minimumScale; }
    float getMaximumScale() const noexcept { return maximumScale; }
    void setMinimumScale (float scale) noexcept { minimumScale = scale; }
    void setMaximumScale (float scale) noexcept { maximumScale = scale; }
    juce::Colour getColour() const noexcept { return colour; }
    void setColour (juce::Colour newColour) noexcept { colour = newColour; }
    juce::Justification getJustification() const noexcept { return juce::Justification (justification); }
    void setJustification (juce::Justification j) noexcept { justification = j.getFlags(); }

    /** The style's look-and-feel, or JUCE's default one when it has none. */
    juce::LookAndFeel& getLookAndFeel() const;
    void setLookAndFeel (juce::LookAndFeel* newLookAndFeel) noexcept { lookAndFeel = newLookAndFeel; }

    /** Draws the text into the area in the style's font, colour and justification, ending it with an
        ellipsis when it does not fit. */
    void drawText (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text) const;

    /** Stores the text's widths at the smallest, the font's own and the largest scale as the
        extent's minimum, preferred and maximum; leaves the extent alone when the text takes no
        width. */
    void measureText (const juce::String& text, Extent& extent) const;

    /** The process-wide default style, null until one is set; it is not owned. */
    static const Style* getDefaultStyle() noexcept;
    static void setDefaultStyle (const Style* style) noexcept;

    /** The default style, or a built-in default-constructed style while none is set. */
    static const Style& getFallbackStyle();

private:
    juce::Font font;
    float minimumScale = 0.666f;
    float maximumScale = 1.333f;
    juce::Colour colour { juce::Colours::black };
    int justification = juce::Justification::left;
    juce::LookAndFeel* lookAndFeel = nullptr;
};

} // namespace lube
