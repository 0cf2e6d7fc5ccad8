#include "services/settings/RecentlyOpenedSessionsSettings.h"

#include "services/settings/SettingsManager.h"

namespace settings
{

namespace recent_sessions_detail
{

const juce::String key ("recentCollections");
constexpr int maximumFiles = 8;

} // namespace recent_sessions_detail

RecentlyOpenedSessionsSettings::RecentlyOpenedSessionsSettings (SettingsManager& target) : notifyTarget (target)
{
    list.setMaxNumberOfItems (recent_sessions_detail::maximumFiles);
}

void RecentlyOpenedSessionsSettings::addFile (const juce::File& file)
{
    // The stored form is one path a line: a path with a line break could not be read back.
    if (file.getFullPathName().containsAnyOf ("\r\n"))
        return;

    list.addFile (file);
    notifyTarget.settingChanged();
}

void RecentlyOpenedSessionsSettings::removeFile (const juce::File& file)
{
    list.removeFile (file);
}

juce::File RecentlyOpenedSessionsSettings::getFile (int index) const
{
    return list.getFile (index);
}

void RecentlyOpenedSessionsSettings::load (const juce::PropertySet& set)
{
    // Only full paths name files; empty lines and anything else in the stored text are dropped.
    juce::StringArray paths;

    for (const auto& line : juce::StringArray::fromLines (set.getValue (recent_sessions_detail::key)))
        if (juce::File::isAbsolutePath (line))
            paths.add (line);

    list.restoreFromString (paths.joinIntoString ("\n"));
    list.removeFile (juce::File());
}

void RecentlyOpenedSessionsSettings::save (juce::PropertySet& set) const
{
    set.setValue (recent_sessions_detail::key, list.toString());
}

void RecentlyOpenedSessionsSettings::saveDefaults (juce::PropertySet& set) const
{
    set.removeValue (recent_sessions_detail::key);
}

} // namespace settings
