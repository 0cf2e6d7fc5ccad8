/*
 * Checks the colour id registry and the look and feel against fixed expected values. The registry
 * is static state shared by the whole process, so the first test empties it again once it has
 * compared names, ids and size. The inset test needs only a button, because the functions it calls
 * are static. The last test installs the look and feel as JUCE's default, draws through it, and
 * then checks that removal restores a stock default and leaves the registry empty.
 */
#include "maquillage/lookandfeel/ColourIdRegistry.h"
#include "program/marlowfen/ZvkLookAndFeel.h"

#include <gtest/gtest.h>

using maquillage::ColourIdRegistry;
using marlowfen_program::ZvkLookAndFeel;

TEST (LookAndFeel, ColourIdsAreKnownByName)
{
    marlowfen_program::registerColourIds();
    const int registered = ColourIdRegistry::size();

    const struct
    {
        const char* name;
        int colourId;
    } known[] = {
        { "ComboBox::backgroundColourId", 0x1000b00 },
        { "AlertWindow::backgroundColourId", 0x1001800 },
        { "CaretComponent::caretColourId", 0x1000204 },
        { "ToggleButton::textColourId", 0x1006501 },
        { "lube::TableEditorColourIds::rowTextPlayed", 0x20200112 },
        { "lube::ValuesListBoxColourIds::rowAlternateText", 0x20200307 },
        { "vice::HeaderComponentColourIds::innactiveText", 0x20100103 },
        { "vice::TransientInfoColourIds::text", 0x20100402 },
    };

    for (const auto& entry : known)
    {
        int colourId = 0;
        EXPECT_TRUE (ColourIdRegistry::find (entry.name, colourId)) << entry.name;
        EXPECT_EQ (colourId, entry.colourId) << entry.name;
    }

    // A failed lookup must leave the caller's variable alone, so it starts at a value that a reset
    // to 0 would change.
    int untouched = 7;
    EXPECT_FALSE (ColourIdRegistry::find ("ComboBox::nothingColourId", untouched));
    EXPECT_EQ (untouched, 7);

    // The sum is 152, so adding or dropping a registered colour id means changing it here.
    EXPECT_EQ (registered, 108 + 27 + 17);
    marlowfen_program::registerColourIds();
    EXPECT_EQ (ColourIdRegistry::size(), registered) << "registering twice changes nothing";

    marlowfen_program::deleteColourIdRegistry();
    EXPECT_EQ (ColourIdRegistry::size(), 0);
}

TEST (LookAndFeel, ButtonBackgroundInsets)
{
    juce::TextButton button;
    button.setBounds (0, 0, 80, 24);

    EXPECT_FLOAT_EQ (ZvkLookAndFeel::getOutlineThickness (button, false, false), 0.0f);
    EXPECT_FLOAT_EQ (ZvkLookAndFeel::getOutlineThickness (button, true, false), 1.2f);
    EXPECT_FLOAT_EQ (ZvkLookAndFeel::getOutlineThickness (button, false, true), 1.2f);

    // Being disabled outweighs both flags: over and down are true here, yet the outline is 0.4 and
    // not 1.2.
    button.setEnabled (false);
    const float disabled = ZvkLookAndFeel::getOutlineThickness (button, true, true);
    EXPECT_FLOAT_EQ (disabled, 0.4f);

    // A free edge is inset by half the outline, 0.4 / 2 = 0.2.
    auto insets = ZvkLookAndFeel::getBackgroundInsets (button, disabled);
    EXPECT_FLOAT_EQ (insets.getLeft(), 0.2f);
    EXPECT_FLOAT_EQ (insets.getBottom(), 0.2f);

    // A connected edge gets half of a free edge's inset, 0.1 on the left, while the right stays at
    // 0.2.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    insets = ZvkLookAndFeel::getBackgroundInsets (button, disabled);
    EXPECT_FLOAT_EQ (insets.getLeft(), 0.1f);
    EXPECT_FLOAT_EQ (insets.getRight(), 0.2f);
}

TEST (LookAndFeel, InstallsAsTheDefaultAndDrawsWidgets)
{
    auto lookAndFeel = ZvkLookAndFeel::install();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookAndFeel.get());

    // Every drawing path runs: up, over, down, ticked and disabled.
    juce::TextButton button ("OK");
    juce::ToggleButton toggle ("On");
    juce::Image image (juce::Image::ARGB, 100, 40, true);
    juce::Graphics g (image);

    for (const bool over : { false, true })
        for (const bool down : { false, true })
        {
            button.setBounds (0, 0, 80, 24);
            lookAndFeel->drawButtonBackground (g, button, juce::Colours::grey, over, down);
            // The two loop flags serve twice: down also means ticked and over also means enabled,
            // so the passes with over false draw the disabled box.
            lookAndFeel->drawTickBox (g, toggle, 0, 0, 16, 16, down, over, over, down);
        }

    // The pointer is taken by reference and left null, so the caller cannot go on using the
    // removed object.
    ZvkLookAndFeel::remove (lookAndFeel);
    EXPECT_EQ (lookAndFeel, nullptr);
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (ColourIdRegistry::size(), 0);
}
