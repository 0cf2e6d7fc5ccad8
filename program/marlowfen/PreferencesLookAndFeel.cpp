/*
 * Loads a fixed table of colours into the look when it is constructed, and paints a toggle's box
 * and tick by hand. Widgets reach the table through JUCE's colour lookup, so the constructor is
 * the only place here that assigns them. The painting reads the shared grey directly instead, so
 * changing a table row leaves the tick box as it is.
 */
#include "program/marlowfen/PreferencesLookAndFeel.h"

namespace marlowfen_program
{

PreferencesLookAndFeel::PreferencesLookAndFeel()
{
    // JUCE divides each channel by 1 + 0.4 here, so 81 becomes 57.
    const auto dark = grey.darker (0.4f);
    const std::pair<int, juce::Colour> colours[] = {
        { juce::PopupMenu::backgroundColourId, juce::Colour (0xffd3d3d3) },
        { juce::PopupMenu::textColourId, juce::Colours::black },
        { juce::PopupMenu::highlightedTextColourId, juce::Colours::white },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff555555) },
        { juce::PopupMenu::headerTextColourId, juce::Colours::black },
        { juce::ComboBox::buttonColourId, dark },
        { juce::ComboBox::outlineColourId, grey },
        { juce::ComboBox::backgroundColourId, juce::Colours::white },
        { juce::ComboBox::textColourId, juce::Colours::black },
        { juce::ComboBox::arrowColourId, grey },
        { juce::Slider::backgroundColourId, juce::Colours::transparentBlack },
        { juce::Slider::thumbColourId, grey },
        { juce::Slider::textBoxOutlineColourId, juce::Colours::black },
        { juce::Slider::textBoxTextColourId, juce::Colours::black },
        { juce::Slider::trackColourId, juce::Colours::black },
        { juce::Slider::rotarySliderFillColourId, grey },
        { juce::TextButton::buttonColourId, juce::Colours::transparentBlack },
        { juce::TextButton::buttonOnColourId, grey },
        { juce::TextButton::textColourOnId, juce::Colours::white },
        { juce::TextButton::textColourOffId, juce::Colours::black },
        { juce::ToggleButton::textColourId, grey },
        { juce::AlertWindow::backgroundColourId, background },
        { juce::AlertWindow::textColourId, juce::Colour (0xffd3d3d3) },
        { juce::AlertWindow::outlineColourId, juce::Colours::black },
        { juce::TextEditor::backgroundColourId, juce::Colours::white },
        { juce::TextEditor::textColourId, juce::Colours::black },
        { juce::TextEditor::highlightColourId, grey },
        { juce::TextEditor::highlightedTextColourId, juce::Colours::white },
        { juce::TextEditor::outlineColourId, juce::Colours::black },
        { juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffd3d3d3).withAlpha (0.3f) },
        { juce::ListBox::backgroundColourId, background },
        { juce::ListBox::textColourId, juce::Colours::black },
        { juce::Label::textColourId, juce::Colours::black },
        { juce::Toolbar::backgroundColourId, juce::Colour (43, 43, 43) },
        { juce::Toolbar::separatorColourId, grey },
    };

    // A later row would win over an earlier one with the same id. A colour set on a component
    // itself still takes precedence over these.
    for (const auto& [id, colour] : colours)
        setColour (id, colour);
}

void PreferencesLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                                          bool isEnabled, bool isHighlighted, bool isDown)
{
    // The box takes 70% of the shorter side and is centred in the area: 20 by 24 gives a side of
    // 14, inset by 3 across and 5 down.
    const auto side = juce::jmin (w, h) * 0.7f;
    const juce::Rectangle<float> box (x + (w - side) * 0.5f, y + (h - side) * 0.5f, side, side);
    const auto ink = grey.withMultipliedAlpha (isEnabled ? 1.0f : 0.4f);

    g.setColour (ticked ? ink : juce::Colours::white.withMultipliedAlpha (isEnabled ? 1.0f : 0.5f));
    g.fillRoundedRectangle (box, 2.0f);
    // A ticked box is filled with the same ink, so hovering or pressing shows only in this darker
    // edge.
    g.setColour (isHighlighted || isDown ? ink.darker (0.6f) : ink);
    // A stroke straddles its path, so the half-pixel inset keeps the one-pixel line inside the
    // filled box.
    g.drawRoundedRectangle (box.reduced (0.5f), 2.0f, 1.0f);

    if (! ticked)
        return;

    // The points are fractions of the side, so the tick scales with the box. For a side of 14 it
    // runs from about (3.1, 7.3) down to (5.9, 10.1) and up to (10.9, 3.9), with a stroke about 2
    // wide.
    juce::Path tick;
    tick.startNewSubPath (box.getX() + side * 0.22f, box.getY() + side * 0.52f);
    tick.lineTo (box.getX() + side * 0.42f, box.getY() + side * 0.72f);
    tick.lineTo (box.getX() + side * 0.78f, box.getY() + side * 0.28f);
    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (side * 0.14f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace marlowfen_program
