#pragma once

#include "remote_media/sites/UploadingSiteService.h"
#include "remote_media/sites/YoutubeServiceInfos.h"
#include "remote_media/sites/GoogleAuthToken.h"
#include "remote_media/sites/YoutubeUploadDetailsForm.h"
#include "remote_media/sites/YoutubeUploadTask.h"

namespace remote_media
{

using YoutubeUploading = UploadingSiteService<YoutubeServiceInfos, GoogleAuthToken,
                                              YoutubeUploadDetails, YoutubeUploadTask, YoutubeUploadDetailsForm>;

/** YouTube: video uploads and remote tracks, signed in with Google accounts. */
class YoutubeService : public YoutubeUploading
{
public:
    explicit YoutubeService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return true; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;

    /** A video's page address ("v" names the video) lists that one video. */
    RemoteTrackList browse (const juce::String& path, bool wantFolders, bool wantTracks, const juce::String& searchText,
                            int offset, int limit, BrowseProgress progress) override;
    juce::URL getStreamURL (const juce::String& uri, juce::String& headersOut) override;

    /** The stream address of the video: the first of its streams, or the last of the preferred type. */
    juce::String chooseStream (const juce::String& videoId, const juce::String& preferredType);

    /** Whether a video id can go into an address as it is. */
    static bool isVideoId (const juce::String& id);

private:
    void prepare (YoutubeUploadDetails& details) override { details.categoryId = 10; }
};

} // namespace remote_media
