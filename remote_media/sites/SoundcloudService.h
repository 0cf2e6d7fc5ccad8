#pragma once

#include "remote_media/sites/SiteService.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "remote_media/sites/SoundcloudAuthToken.h"

namespace remote_media
{

/** SoundCloud: audio uploads and remote tracks; its private lists need a sign-in. */
class SoundcloudService : public SiteService<SoundcloudServiceInfos, SoundcloudAuthToken>
{
public:
    explicit SoundcloudService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return true; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
    void signOut() override;
    bool prepareBrowse (const juce::String& path) override;
};

} // namespace remote_media
