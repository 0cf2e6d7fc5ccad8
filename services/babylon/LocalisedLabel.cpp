#include "services/babylon/LocalisedLabel.h"

namespace babylon
{

LocalisedLabel::LocalisedLabel (const juce::String& text)
    : juce::Label (text, juce::translate (text))
{
}

void LocalisedLabel::languageChanged()
{
    setText (juce::translate (getName()), juce::dontSendNotification);
}

} // namespace babylon
