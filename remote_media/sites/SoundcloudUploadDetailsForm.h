#pragma once

#include "remote_media/UploadDetailsForm.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "remote_media/sites/SoundcloudUploadDetails.h"

namespace remote_media
{

/** SoundCloud's upload form: artwork, its own tags, public or private, and whether the tracklist
    goes on the track as comments. */
class SoundcloudUploadDetailsForm : public UploadDetailsForm
{
public:
    SoundcloudUploadDetailsForm (const SoundcloudServiceInfos& infos, SoundcloudUploadDetails& details, AuthInfo& token);

private:
    juce::StringArray& editedTags() override { return soundcloud.tags; }
    void privacyChosen (int itemId) override { soundcloud.sharing = itemId == 1 ? "public" : "private"; }
    void tracklistToggled (bool on) override { soundcloud.postTracklistAsComments = on; }
    void layOut (int w, int h) override;
    void paintBackground (juce::Graphics& g) override { paintArtworkFrame (g); }

    SoundcloudUploadDetails& soundcloud;
};

} // namespace remote_media
