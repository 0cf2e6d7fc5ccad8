/*
 * Gives the labels of settings rows one common look, set once on construction.
 */
#include "services/settings/SettingsLabel.h"

namespace settings
{

SettingsLabel::SettingsLabel (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
    setFont (juce::Font (14.0f, juce::Font::bold));
    setJustificationType (juce::Justification::centredLeft);
}

} // namespace settings
