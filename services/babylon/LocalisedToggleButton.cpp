#include "services/babylon/LocalisedToggleButton.h"

namespace babylon
{

LocalisedToggleButton::LocalisedToggleButton (const juce::String& text)
    : juce::ToggleButton (text)
{
    setButtonText (juce::translate (text));
}

void LocalisedToggleButton::languageChanged()
{
    setButtonText (juce::translate (getName()));
}

} // namespace babylon
