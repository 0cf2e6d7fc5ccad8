#pragma once

#include "video/sources/BgraPicture.h"
#include "video/titler/TitlerOverlay.h"

#include <optional>

namespace video
{

/** The titler's text: lines drawn with a font, an outline and colours into a picture shown over
    the outputs, a line as tall as half the font size times the output's width, placed by the
    justification, and scrolling across or down while its position is not 0.5. The style is
    shared by every text overlay of the program. Render thread only. */
class TitlerTextOverlay : public TitlerOverlay
{
public:
    TitlerTextOverlay();

    /** Draws the text, its malformed UTF-8 sequences as U+FFFD; an empty text, one longer than a
        title (ten thousand characters, which the overlay does not keep) or one that cannot be
        drawn hides the overlay. */
    void setText (const juce::String& text);
    void rerender() { setText (text); }
    bool hasText() const noexcept { return hasPicture(); }
    const juce::String& getText() const noexcept { return text; }

    /** Colours as hexadecimal ARGB text; other characters are skipped. */
    void setTextColour (const juce::String& colour);
    void setOutlineColour (const juce::String& colour);
    void setFontName (const juce::String& name);
    /** juce::Font style flags. */
    void setFontStyle (int style);
    /** A share of the output's height, halved on outputs taller than 500 pixels. */
    void setFontSize (double size);
    /** In tenths of the font's height. */
    void setOutlineWidth (double width);
    void setJustification (int flags);
    void setOpacity (double opacity);
    /** The output's size (a new one draws the text again) and the frame's time in seconds, by
        which a moving text scrolls. */
    void setViewportSize (double frameSeconds, int width, int height);
    /** Also true every frame while the text scrolls. */
    bool consumeChanged() override;
    void relayout();
    /** The overlay's scroll, across and down. */
    juce::Point<float> getScroll() const;

    static void storeOpacity (double opacity);
    static void storePositionX (double position);
    static void storePositionY (double position);
    static juce::String getFontName();
    static int getFontStyle();
    static float getFontSize();
    static float getOutlineWidth();
    static float getOpacity();
    static float getPositionX();
    static float getPositionY();
    static int getJustification();
    static juce::String getTextColour();
    static juce::String getOutlineColour();

private:
    /** The text's picture, or none when it lays out to nothing. */
    std::optional<BgraPicture> renderText();
    void scroll (double frameSeconds);

    juce::String text;
    float widthUnits = 1.0f, heightUnits = 1.0f;
};

} // namespace video
