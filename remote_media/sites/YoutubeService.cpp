/*
 * Sets up the YouTube service and its sign-in window; the upload flow comes from the base
 * template.
 */
#include "remote_media/sites/YoutubeService.h"

#include "remote_media/sites/GoogleLoginForm.h"

namespace remote_media
{

// The result window opens only when the details ask for it, and the manager keeps the dialog.
YoutubeService::YoutubeService (const juce::StringPairArray& configuration)
    : YoutubeUploading (configuration, (int) 0xff050000, videoSite, { "vob", "mov", "m4v", "mp4", "mpeg4", "avi", "wmv", "mpegps", "mpeg", "mpg", "flv", "3gpp", "3gp", "webm" },
                         { false, ResultPresentation::Window::whenAsked, true })
{
}

bool YoutubeService::signIn (bool saveToken, bool openAuthorisationPage)
{
    return signInWithWindow<GoogleLoginForm> (saveToken, openAuthorisationPage);
}

} // namespace remote_media
