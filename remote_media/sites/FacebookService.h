#pragma once

#include "remote_media/sites/UploadingSiteService.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "remote_media/sites/FacebookAuthToken.h"
#include "remote_media/sites/FacebookUploadDetailsForm.h"
#include "remote_media/sites/FacebookUploadTask.h"

namespace remote_media
{

using FacebookUploading = UploadingSiteService<FacebookServiceInfos, FacebookAuthToken,
                                               FacebookUploadDetails, FacebookUploadTask, FacebookUploadDetailsForm>;

/** Facebook: posts, signed in to in the system's browser without a login window. */
class FacebookService : public FacebookUploading
{
public:
    explicit FacebookService (const juce::StringPairArray& configuration);

    ~FacebookService() override;

    bool supportsRemoteTracks() const override { return false; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;

    bool hasPendingUpload() const noexcept { return pendingUpload; }

private:
    /** The sign-in in the browser ends later: the request waits for it and starts again by itself. */
    UploadResult notSignedIn (const UploadDetails& request) override;
    void signInEnded();

    bool pendingUpload = false;
    UploadDetails pendingDetails;
};

} // namespace remote_media
