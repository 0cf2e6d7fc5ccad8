#pragma once

#include <juce_core/juce_core.h>

namespace settings
{
class SettingsManager;
}

namespace google_analytics
{

/** The analytics client identifier kept in the string setting of that id: the stored text when it
    is a well-formed UUID, otherwise a new random UUID, which is stored. Never derived from the
    hardware. Message thread. */
juce::String getOrCreateClientId (settings::SettingsManager& settings, int settingId);

/** Whether the text is a UUID in its dashed form (8-4-4-4-12 hexadecimal digits). */
bool isWellFormedClientId (const juce::String& text);

} // namespace google_analytics
