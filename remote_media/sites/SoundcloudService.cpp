/*
 * Covers the SoundCloud service's setup, sign-in and sign-out, and the check made before a path is
 * browsed.
 */
#include "remote_media/sites/SoundcloudService.h"

#include "remote_media/sites/SoundcloudLoginForm.h"

namespace remote_media
{

SoundcloudService::SoundcloudService (const juce::StringPairArray& configuration)
    : SoundcloudUploading (configuration, (int) 0xff050002, audioSite, { "ogg", "mp2", "mp3", "aac", "amr", "wma", "mp4", "m4a" },
                         { false, ResultPresentation::Window::whenAsked, true })
{
}

bool SoundcloudService::signIn (bool saveToken, bool openAuthorisationPage)
{
    return signInWithWindow<SoundcloudLoginForm> (saveToken, openAuthorisationPage);
}

void SoundcloudService::signOut()
{
    token->signOut();
    // The constructor restores the token from this setting, so the signed-out state must be
    // written too, or the next start would load the earlier one.
    storeToken();
}

bool SoundcloudService::prepareBrowse (const juce::String& path)
{
    // Other paths, such as explore or search, need no sign-in and return true at once.
    for (auto* privateList : { "SoundCloud/tracks", "SoundCloud/streams", "SoundCloud/sets", "SoundCloud/favorites" })
        if (path.contains (privateList))
            return signIn (true, false);

    return true;
}

} // namespace remote_media
