#include "remote_media/sites/FacebookService.h"

namespace remote_media
{

FacebookService::FacebookService (const juce::StringPairArray& configuration)
    : FacebookUploading (configuration, (int) 0xff050008, socialSite, { "", "*" },
                         { true, ResultPresentation::Window::always, false })
{
    token->onSignInEnded = [this] { signInEnded(); };
}

FacebookService::~FacebookService()
{
    token->onSignInEnded = nullptr;
}

UploadResult FacebookService::notSignedIn (const UploadDetails& request)
{
    pendingDetails = request;
    pendingUpload = true;
    return UploadResult::notStarted();
}

void FacebookService::signInEnded()
{
    storeToken();

    if (! pendingUpload || token->needsSignIn())
        return;

    pendingUpload = false;
    startUpload (pendingDetails);
}

bool FacebookService::signIn (bool saveToken, bool)
{
    // The system's browser does not block: a first sign-in ends later, through the loopback redirect.
    if (token->needsSignIn())
        token->openAuthorizationPage();

    if (token->needsSignIn())
        return false;

    if (saveToken)
        storeToken();

    return true;
}

} // namespace remote_media
