#pragma once

#include "remote_media/UploadTask.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "remote_media/sites/FacebookUploadDetails.h"
#include "remote_media/sites/FacebookUploadResult.h"

namespace remote_media
{

/** A playlist story posted on the user's Facebook timeline: the artwork first goes to the
    site's staging area, then the story names the playlist, its track count and the artwork. */
class FacebookUploadTask : public UploadTask
{
public:
    FacebookUploadTask (const FacebookServiceInfos& siteInfos, AuthInfo& signInToken);

    /** The site's worker thread, once. Runs the whole upload; the result lives as long as the task. */
    const FacebookUploadResult& upload (const FacebookUploadDetails& details, task::Task& running);

private:
    void send (const FacebookUploadDetails& details);
    /** The address of the staged artwork, empty when there is none. */
    juce::String stageArtwork (const juce::File& artwork);

    static constexpr int maxArtworkWidth = 500, maxArtworkHeight = 500;

    const FacebookServiceInfos& infos;
    FacebookUploadResult result;
};

} // namespace remote_media
