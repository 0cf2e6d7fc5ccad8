#include "remote_media/sites/FacebookService.h"

namespace remote_media
{

FacebookService::FacebookService (const juce::StringPairArray& configuration)
    : SiteService (configuration, (int) 0xff050008, socialSite, { "", "*" })
{
}

bool FacebookService::signIn (bool saveToken, bool)
{
    // The browser window does not block: a first sign-in ends later, through the redirect.
    if (token->needsSignIn())
        token->openAuthorizationPage();

    if (token->needsSignIn())
        return false;

    if (saveToken)
        storeToken();

    return true;
}

} // namespace remote_media
