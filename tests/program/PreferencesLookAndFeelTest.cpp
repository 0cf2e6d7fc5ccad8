#include "program/marlowfen/PreferencesLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{

/** A switch of the Preferences as the window draws it, off or on, with its label. */
juce::Image drawnSwitch (bool on, bool enabled = true)
{
    marlowfen_program::PreferencesLookAndFeel look;
    juce::ToggleButton button ("Show tooltips");
    button.setLookAndFeel (&look);
    button.setToggleState (on, juce::dontSendNotification);
    button.setEnabled (enabled);
    button.setBounds (0, 0, 200, 24);
    juce::Image picture (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (picture);
        g.fillAll (marlowfen_program::PreferencesLookAndFeel::background);
        button.paintEntireComponent (g, false);
    }
    button.setLookAndFeel (nullptr);
    return picture;
}

/** Pixels of the box, at the switch's left, that stand out from the window's background. */
int boxPixelsApartFromTheBackground (const juce::Image& picture)
{
    int apart = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getHeight(); ++x)
        {
            const auto p = picture.getPixelAt (x, y), b = marlowfen_program::PreferencesLookAndFeel::background;
            apart += std::abs (p.getRed() - b.getRed()) + std::abs (p.getGreen() - b.getGreen()) + std::abs (p.getBlue() - b.getBlue()) > 90;
        }
    return apart;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y);
    return differing;
}

} // namespace

// The window's text buttons are see-through, and the toolkit drew a switch's box in their colour:
// a switch that was off could not be seen against the window at all.
TEST (PreferencesLookAndFeel, ASwitchShowsItsBoxOffOrOnAndTheTwoApart)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto off = drawnSwitch (false), on = drawnSwitch (true);

    EXPECT_GT (boxPixelsApartFromTheBackground (off), 40) << "a switch that is off cannot be seen";
    EXPECT_GT (boxPixelsApartFromTheBackground (on), 100) << "a switch that is on does not show it";
    EXPECT_GT (differingPixels (on, off), 100) << "on and off look alike";
    EXPECT_GT (differingPixels (drawnSwitch (false, false), off), 20) << "a switch that cannot be changed looks like one that can";
}
