/*
 * Sizes and draws the buttons of a command row. A change button shows its label in a box, while
 * the other kinds show a symbol cut out of a square in the colour the editor has for them. Colours
 * are read from the editor at each paint, so new ones need only a repaint. The complex flag
 * affects names, tooltips, symbol widths and the mark behind the symbol; what a click does is set
 * by the owner of the button.
 */
#include "midi/editors/EventMappingRowButton.h"

#include "midi/editors/EventMappingTreeEditor.h"

namespace control
{

namespace row_button
{
juce::String tooltipOf (EventMappingRowButton::Kind kind, bool complex)
{
    const juce::String group (complex ? "complex " : "");

    switch (kind)
    {
        case EventMappingRowButton::Kind::edit: return "Change " + group + "mapping...";
        case EventMappingRowButton::Kind::remove: return "Remove " + group + "mapping...";
        case EventMappingRowButton::Kind::create: return "Add " + group + "mapping...";
        // A change button's tooltip depends on whether it is enabled, so changeTooltip supplies
        // it.
        case EventMappingRowButton::Kind::change: break;
    }

    return {};
}

/** The symbol cut out of a 100 by 100 square. */
juce::Path symbolOf (EventMappingRowButton::Kind kind)
{
    // The holes depend on the even-odd filling that paintSymbol sets: an area covered twice, by
    // the square and by a shape inside it, stays empty.
    juce::Path path;
    path.addRectangle (0.0f, 0.0f, 100.0f, 100.0f);

    if (kind == EventMappingRowButton::Kind::edit)
    {
        path.addTriangle (22.0f, 29.0f, 78.0f, 29.0f, 50.0f, 78.0f);
        return path;
    }

    path.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);

    if (kind == EventMappingRowButton::Kind::create)
    {
        // The arms only touch the bar, which covers 43 to 57: one ends at 43, the other starts at
        // 57. If they overlapped it, the shared area would be covered three times and be filled
        // again.
        path.addRectangle (43.0f, 22.0f, 14.0f, 21.0f);
        path.addRectangle (43.0f, 57.0f, 14.0f, 21.0f);
    }

    return path;
}
} // namespace row_button

EventMappingRowButton::EventMappingRowButton (EventMappingTreeEditor& owner, Kind buttonKind, bool isComplex, const juce::String& text)
    : juce::Button (buttonKind == Kind::change ? (isComplex ? juce::String ("ComplexMappingChangeButton") : text) : juce::String()),
      editor (owner), kind (buttonKind), complex (isComplex), label (text)
{
    setWantsKeyboardFocus (false);
    setTooltip (row_button::tooltipOf (kind, complex));
    setTriggeredOnMouseDown (kind == Kind::change);
}

juce::String EventMappingRowButton::changeTooltip() const
{
    return isEnabled() ? juce::String (complex ? "Change complex mapping..." : "Change mapping...") : juce::String();
}

// Keeps the tooltip in step, so that a disabled change button offers nothing; the other kinds keep
// the one they were built with.
void EventMappingRowButton::enablementChanged()
{
    if (kind == Kind::change)
        setTooltip (changeTooltip());

    juce::Button::enablementChanged();
}

// At height 18 a change button is between 72 and 144 wide, so a label of 50 pixels, which would
// need 56, gets 72. A symbol takes 18, or 27 for a group.
int EventMappingRowButton::getBestWidth (int height) const
{
    if (kind == Kind::change)
        return juce::jlimit (4 * height, 8 * height, juce::Font ((float) height * 0.6f).getStringWidth (label) + 6);

    const auto width = complex ? height + height / 2 : height;
    // A hidden edit or remove button gives its room to the mapping buttons, but the create button
    // keeps its place even when hidden. Visibility must therefore be set before the row is laid
    // out.
    return kind == Kind::create || isVisible() ? width : 0;
}

void EventMappingRowButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    if (kind == Kind::change)
        paintChange (g, over, down);
    else
        paintSymbol (g, over, down);

    if (hasKeyboardFocus (false))
    {
        g.setColour (editor.getTextColour().withAlpha (0.4f));
        g.drawRect (getLocalBounds(), 1);
    }
}

void EventMappingRowButton::paintChange (juce::Graphics& g, bool over, bool down)
{
    const auto text = editor.getTextColour();

    if (isEnabled())
    {
        g.setColour (text.withAlpha (down ? 0.4f : over ? 0.2f : 0.1f));
        g.fillRect (getLocalBounds());
        g.setOpacity (0.4f);
        juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2, juce::Colours::white, juce::Colours::black);
    }
    else
    {
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.drawRect (getLocalBounds(), 1);
    }

    g.setColour (text);
    g.setFont (juce::Font ((float) getHeight() * 0.6f));
    g.drawText (label, getLocalBounds().reduced (3), juce::Justification::centred, true);
}

void EventMappingRowButton::paintSymbol (juce::Graphics& g, bool over, bool down)
{
    const auto colour = kind == Kind::create ? editor.getCreateColour() : kind == Kind::remove ? editor.getRemoveColour() : editor.getEditColour();
    // Disabled wins over pressed, and pressed over hovered.
    const auto alpha = ! isEnabled() ? 0.1f : down ? 0.7f : over ? 0.5f : 0.3f;
    const auto area = getLocalBounds().reduced (2).toFloat();
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    // The symbol sits at the left edge, centred in height. A group's button of 27 by 18 leaves an
    // area of 23 by 14, so the square covers x 2 to 16 and the mark is fitted into 11 to 25; the
    // symbol is drawn last and lies over the mark where they meet.
    const juce::Rectangle<float> square (area.getX(), area.getCentreY() - side / 2, side, side);

    if (complex)
    {
        juce::Path mark;
        mark.addPieSegment (0.0f, 0.0f, 100.0f, 100.0f, -0.2f, juce::MathConstants<float>::pi + 0.2f, 0.75f);
        mark.addPieSegment (30.0f, 0.0f, 100.0f, 100.0f, -0.2f, juce::MathConstants<float>::pi + 0.2f, 0.75f);
        g.setColour (colour.withAlpha (alpha * 0.7f));
        g.fillPath (mark, mark.getTransformToScaleToFit (area.withLeft (area.getRight() - side), true, juce::Justification::centredRight));
    }

    auto symbol = row_button::symbolOf (kind);
    // Even-odd filling turns the inner shapes into holes; with non-zero winding they could vanish
    // into the square.
    symbol.setUsingNonZeroWinding (false);
    g.setColour (colour.withAlpha (alpha));
    g.fillPath (symbol, symbol.getTransformToScaleToFit (square, true));
}

} // namespace control
