#include "remote_media/sites/DailymotionService.h"

#include "remote_media/sites/DailymotionLoginForm.h"

namespace remote_media
{

DailymotionService::DailymotionService (const juce::StringPairArray& configuration)
    : DailymotionUploading (configuration, (int) 0xff050005, videoSite, { "vob", "mov", "m4v", "mp4", "mpeg4", "avi", "wmv", "mpegps", "mpeg", "mpg", "flv", "3gpp", "3gp", "webm" },
                         { true, ResultPresentation::Window::whenAsked, true })
{
}

bool DailymotionService::signIn (bool saveToken, bool openAuthorisationPage)
{
    return signInWithWindow<DailymotionLoginForm> (saveToken, openAuthorisationPage);
}

} // namespace remote_media
