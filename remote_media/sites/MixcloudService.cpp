#include "remote_media/sites/MixcloudService.h"

#include "remote_media/sites/MixcloudLoginForm.h"

namespace remote_media
{

MixcloudService::MixcloudService (const juce::StringPairArray& configuration)
    : MixcloudUploading (configuration, (int) 0xff050003, audioSite, { "ogg", "mp3", "mp4" },
                         { true, ResultPresentation::Window::never, true })
{
}

bool MixcloudService::signIn (bool saveToken, bool openAuthorisationPage)
{
    return signInWithWindow<MixcloudLoginForm> (saveToken, openAuthorisationPage);
}

} // namespace remote_media
