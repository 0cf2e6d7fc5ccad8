/*
 * Checks the text style: its defaults, comparison and conditional assignment, measuring and
 * drawing, and the default style shared by the whole process. Text sizes depend on the installed
 * fonts, so measuring is checked by relations between results and drawing by which pixels of an
 * offscreen image are inked. The default style is static state, so the test that sets it expects
 * to find none and puts null back.
 */
#include "lube/ui/Extent.h"
#include "lube/ui/Style.h"

#include <gtest/gtest.h>

namespace style_test
{

using lube::Style;

TEST (Style, StartsWithItsDefaults)
{
    const Style s;
    EXPECT_EQ (s.getFont(), juce::Font());
    EXPECT_FLOAT_EQ (s.getMinimumScale(), 0.666f);
    EXPECT_FLOAT_EQ (s.getMaximumScale(), 1.333f);
    EXPECT_EQ (s.getColour(), juce::Colours::black);
    EXPECT_EQ (s.getJustification(), juce::Justification (juce::Justification::left));
    EXPECT_EQ (&s.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST (Style, EveryFieldCountsInComparison)
{
    // Declared before the style that points at it, so that it outlives that style.
    juce::LookAndFeel_V4 lookAndFeel;

    // Lambdas without captures convert to plain function pointers. The look-and-feel case needs a
    // local object and is therefore checked apart, below the loop.
    const std::pair<const char*, void (*) (Style&)> changes[] = {
        { "font", [] (Style& s) { s.setFont (juce::Font (30.0f)); } },
        { "minimum scale", [] (Style& s) { s.setMinimumScale (0.5f); } },
        { "maximum scale", [] (Style& s) { s.setMaximumScale (2.0f); } },
        { "colour", [] (Style& s) { s.setColour (juce::Colours::red); } },
        { "justification", [] (Style& s) { s.setJustification (juce::Justification::centred); } },
    };

    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        Style changed;
        change (changed);
        EXPECT_NE (changed, Style());

        Style target;
        // The first call finds a difference, copies and returns true. The second finds both equal
        // and returns false.
        EXPECT_TRUE (target.assignIfChanged (changed));
        EXPECT_EQ (target, changed);
        EXPECT_FALSE (target.assignIfChanged (changed));
    }

    Style withLookAndFeel;
    withLookAndFeel.setLookAndFeel (&lookAndFeel);
    EXPECT_NE (withLookAndFeel, Style());
    EXPECT_EQ (&withLookAndFeel.getLookAndFeel(), &lookAndFeel);
}

TEST (Style, MeasuresTextAtItsThreeScales)
{
    Style s;
    lube::Extent extent (1, 2, 3);
    s.measureText ("", extent);
    // Empty text leaves the extent as it was instead of setting it to zero.
    EXPECT_EQ (extent, lube::Extent (1, 2, 3));

    s.measureText ("Measured text", extent);
    EXPECT_GT (extent.getPreferred(), 0);
    EXPECT_LT (extent.getMinimum(), extent.getPreferred());
    EXPECT_GT (extent.getMaximum(), extent.getPreferred());
    // The preferred size is the width at the unscaled font, rounded up to a whole pixel: 80.2
    // would give 81.
    EXPECT_EQ (extent.getPreferred(), (int) std::ceil (s.getFont().getStringWidthFloat ("Measured text")));
}

TEST (Style, DrawsTextInItsColourAndJustification)
{
    for (const auto justification : { juce::Justification::left, juce::Justification::right })
    {
        SCOPED_TRACE (justification);
        Style s;
        s.setColour (juce::Colours::red);
        s.setJustification (justification);

        // The image is cleared to transparent, so a pixel with any alpha must come from the text.
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        {
            juce::Graphics g (image);
            s.drawText (g, { 0, 0, 200, 20 }, "Ink");
        }

        // Ink is counted on each side of x = 100. "Ink" is short enough to stay within one half,
        // so the other half must remain empty.
        int leftInk = 0, rightInk = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 0)
                {
                    // Pixels at the edges of letters may be blended, so red only has to outweigh
                    // green.
                    EXPECT_GT (pixel.getRed(), pixel.getGreen());
                    (x < 100 ? leftInk : rightInk) += 1;
                }

        EXPECT_GT (justification == juce::Justification::left ? leftInk : rightInk, 0);
        EXPECT_EQ (justification == juce::Justification::left ? rightInk : leftInk, 0);
    }
}

TEST (Style, DefaultStyleIsNotOwnedAndStartsUnset)
{
    EXPECT_EQ (Style::getDefaultStyle(), nullptr);
    EXPECT_EQ (Style::getFallbackStyle(), Style());

    Style red;
    red.setColour (juce::Colours::red);
    Style::setDefaultStyle (&red);
    EXPECT_EQ (Style::getDefaultStyle(), &red);
    // The fallback is the default style itself, not a copy, so that style has to live as long as
    // it is set.
    EXPECT_EQ (&Style::getFallbackStyle(), &red);
    // The style is a local variable, and the static pointer must not outlast it.
    Style::setDefaultStyle (nullptr);
}

} // namespace style_test
