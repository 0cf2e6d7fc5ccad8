#pragma once

#include "remote_media/UploadDetailsForm.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "remote_media/sites/FacebookUploadDetails.h"

namespace remote_media
{

/** Facebook's form, drawn like a post: the account line says who mixed the playlist, then the
    message, the artwork, the title and the track count. */
class FacebookUploadDetailsForm : public UploadDetailsForm
{
public:
    FacebookUploadDetailsForm (const FacebookServiceInfos& infos, FacebookUploadDetails& details, AuthInfo& token);

private:
    juce::String accountLine (const juce::String& name) const override;
    void layOut (int w, int h) override;
    void paintBackground (juce::Graphics& g) override;

    /** The side of the site's square mark at the top. */
    static constexpr int logoSide = 30;
};

} // namespace remote_media
