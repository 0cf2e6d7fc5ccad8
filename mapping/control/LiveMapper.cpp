/*
 * Gives learn windows a common set of colours and a place on the screen. The look-and-feel is made
 * when the first window is styled and reused for later ones. A component does not own its
 * look-and-feel, so the mapper has to stay alive while a styled window still uses it.
 */
#include "mapping/control/LiveMapper.h"

namespace control
{

namespace live_mapper
{
void setColours (juce::LookAndFeel& look)
{
    const juce::Colour dark (21, 21, 21), pale (198, 206, 217), orange (240, 135, 48), grey (68, 68, 68);
    const std::pair<int, juce::Colour> colours[] = {
        { juce::PopupMenu::backgroundColourId, pale },
        { juce::PopupMenu::textColourId, dark },
        { juce::PopupMenu::highlightedTextColourId, orange },
        { juce::PopupMenu::highlightedBackgroundColourId, grey },
        { juce::PopupMenu::headerTextColourId, dark },
        { juce::ComboBox::buttonColourId, orange },
        { juce::ComboBox::outlineColourId, dark },
        { juce::ComboBox::backgroundColourId, pale },
        { juce::ComboBox::textColourId, dark },
        { juce::TextButton::buttonColourId, pale },
        { juce::TextButton::buttonOnColourId, orange },
        { juce::Label::textColourId, dark },
        { juce::ListBox::backgroundColourId, juce::Colour (85, 85, 85) },
        { juce::AlertWindow::textColourId, grey },
        { juce::AlertWindow::outlineColourId, dark },
        { juce::AlertWindow::backgroundColourId, juce::Colour (237, 237, 237) },
        { juce::TextEditor::outlineColourId, dark },
        { juce::TextEditor::backgroundColourId, pale },
        { juce::TextEditor::textColourId, dark },
    };

    // Colours set on the look-and-feel act as defaults: a component that was given a colour of its
    // own keeps it.
    for (const auto& [id, colour] : colours)
        look.setColour (id, colour);
}
} // namespace live_mapper

LiveMapper::~LiveMapper() = default;

void LiveMapper::styleWindow (juce::Component& window)
{
    if (lookAndFeel == nullptr)
    {
        lookAndFeel = std::make_unique<juce::LookAndFeel_V4>();
        live_mapper::setColours (*lookAndFeel);
    }

    window.setLookAndFeel (lookAndFeel.get());
}

void LiveMapper::showWindow (juce::Component& window, juce::Component* parent)
{
    styleWindow (window);

    // The centre is given in screen coordinates, which suits a window without a parent component;
    // inside one, the position would count from that component's corner.
    if (parent != nullptr)
        window.setCentrePosition (parent->getScreenBounds().getCentre());
    else
        window.centreWithSize (window.getWidth(), window.getHeight());
}

} // namespace control
