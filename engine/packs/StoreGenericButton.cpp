/*
 * Paints the button as a rounded grey box with its name centred; when disabled, the text fades to
 * 60 percent.
 */
#include "engine/packs/StoreGenericButton.h"

namespace marlowfen_engine
{

void StoreGenericButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    const juce::Colour grey (0xff555555);
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (grey);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    // At rest the outline has the fill's grey and so does not show; it turns white under the
    // mouse.
    g.setColour (isEnabled() && (over || down) ? juce::Colours::white : grey);
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 5.0f, 1.5f);
    g.setColour (isEnabled() ? juce::Colours::white : juce::Colours::white.withAlpha (0.6f));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace marlowfen_engine
