#include "services/google_analytics/ClientId.h"

#include "services/settings/SettingsManager.h"

namespace google_analytics
{

bool isWellFormedClientId (const juce::String& text)
{
    if (text.length() != 36)
        return false;

    for (int i = 0; i < 36; ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;

        if (dash ? text[i] != '-' : juce::CharacterFunctions::getHexDigitValue (text[i]) < 0)
            return false;
    }

    return true;
}

juce::String getOrCreateClientId (settings::SettingsManager& settings, int settingId)
{
    const auto stored = settings.copyValue (settingId).getString();

    if (isWellFormedClientId (stored))
        return stored.toLowerCase();

    const auto fresh = juce::Uuid().toDashedString();
    settings.setValue (settingId, settings::PropertyValue (fresh));
    return fresh;
}

} // namespace google_analytics
