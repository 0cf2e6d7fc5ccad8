/*
 * Maps a contiguous run of setting ids to their keys by position and defines each as a hidden
 * setting with an empty default.
 */
#include "remote_media/RemoteMediaSettingsProvider.h"

#include "services/settings/PropertyValue.h"
#include "services/settings/Setting.h"

namespace remote_media
{

namespace remote_media_settings
{
// The position is the id's offset from firstId, so reordering entries would attach stored values
// to other ids.
const char* const keys[RemoteMediaSettingsProvider::numSettings] = {
    "YoutubeAuthToken", "DriveAuthToken", "SoundcloudAuthToken", "MixcloudAuthToken",
    "DropboxAuthToken", "DailymotionAuthToken", "DeezerAuthToken", "BeatsmusicAuthToken",
    "FacebookAuthToken", "SpotifyAuthToken", "SpotifyLegacyAuthToken", "RdioAuthToken"
};
}

void RemoteMediaSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    for (int i = 0; i < numSettings; ++i)
        ids.add (firstId + i);
}

juce::String RemoteMediaSettingsProvider::getKey (int id)
{
    // Widened to 64 bits so that the subtraction cannot overflow: 0xff050003 gives index 3, while
    // id 5 gives a negative index and so an empty key.
    auto index = (juce::int64) (unsigned) id - (juce::int64) (unsigned) firstId;
    return index >= 0 && index < numSettings ? juce::String (remote_media_settings::keys[index]) : juce::String();
}

void RemoteMediaSettingsProvider::describeSetting (int id, settings::Setting& setting)
{
    auto key = getKey (id);

    if (key.isNotEmpty())
        setting.defineHidden (key, settings::PropertyValue (juce::String()));
}

} // namespace remote_media
