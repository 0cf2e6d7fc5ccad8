#include "services/babylon/LocalisedTextButton.h"

namespace babylon
{

LocalisedTextButton::LocalisedTextButton (const juce::String& text)
    : juce::TextButton (text)
{
    setButtonText (juce::translate (text));
}

void LocalisedTextButton::languageChanged()
{
    setButtonText (juce::translate (getName()));
}

} // namespace babylon
