#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** The look of the sign-in, details and result windows of one site: light fields and windows with
    the site's colour on focus outlines, highlights and progress. Every site description owns one. */
class AccentLookAndFeel : public juce::LookAndFeel_V3
{
public:
    AccentLookAndFeel (juce::Colour accent, juce::Colour second);
    explicit AccentLookAndFeel (juce::Colour accent) : AccentLookAndFeel (accent, accent) {}

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    /** The left and right text indents of a button of that size: the smaller of the font-derived
        value and 2 plus a quarter (connected edge) or a half of the halved smaller side. */
    static juce::Point<int> textIndents (int width, int height, int fontHeight, bool connectedLeft, bool connectedRight);

private:
    void drawStripes (juce::Graphics&, int width, int height, juce::Colour foreground);
};

/** The look of a site's main buttons: filled in the site's colour with white text. */
class StrongAccentLookAndFeel : public AccentLookAndFeel
{
public:
    StrongAccentLookAndFeel (juce::Colour accent, juce::Colour second);
};

} // namespace remote_media
