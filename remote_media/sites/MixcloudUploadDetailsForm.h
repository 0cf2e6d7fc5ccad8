#pragma once

#include "remote_media/UploadDetailsForm.h"
#include "remote_media/sites/MixcloudServiceInfos.h"
#include "remote_media/sites/MixcloudUploadDetails.h"

namespace remote_media
{

/** Mixcloud's upload form: artwork and at most five tags; the account is read once. */
class MixcloudUploadDetailsForm : public UploadDetailsForm
{
public:
    MixcloudUploadDetailsForm (const MixcloudServiceInfos& infos, MixcloudUploadDetails& details, AuthInfo& token);

private:
    void layOut (int w, int h) override;
    void paintBackground (juce::Graphics& g) override { paintArtworkFrame (g); }
};

} // namespace remote_media
