#pragma once

#include "remote_media/sites/UploadingSiteService.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "remote_media/sites/SoundcloudAuthToken.h"
#include "remote_media/sites/SoundcloudUploadDetailsForm.h"
#include "remote_media/sites/SoundcloudUploadTask.h"

namespace remote_media
{

using SoundcloudUploading = UploadingSiteService<SoundcloudServiceInfos, SoundcloudAuthToken,
                                                 SoundcloudUploadDetails, SoundcloudUploadTask, SoundcloudUploadDetailsForm>;

/** SoundCloud: audio uploads and remote tracks; its private lists need a sign-in. */
class SoundcloudService : public SoundcloudUploading
{
public:
    explicit SoundcloudService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return true; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
    void signOut() override;
    bool prepareBrowse (const juce::String& path) override;

    RemoteTrackList browse (const juce::String& path, bool wantFolders, bool wantTracks, const juce::String& searchText,
                            int offset, int limit, BrowseProgress progress) override;

    /** The track's data address; its client id in the address, the token (for a private track of
        the signed-in user) in an Authorization header line added to headersOut. */
    juce::URL getStreamURL (const juce::String& uri, juce::String& headersOut) override;

private:
    /** One GET of the API; the token goes in the Authorization header when signed in. */
    juce::var request (const juce::String& address, const juce::StringPairArray& parameters, const BrowseProgress& progress);
    juce::String credential();
    void addTracks (RemoteTrackList& list, const juce::var& tracks, const juce::String& path, const juce::String& who,
                    bool playableOnly, bool dropWithoutStream);
    void listSearch (RemoteTrackList&, const juce::String& path, const juce::String& searchText, juce::Point<int> paging, const BrowseProgress&);
    void listRoot (RemoteTrackList&, bool wantFolders);
    void listExplore (RemoteTrackList&, const juce::String& path, bool wantFolders, bool wantTracks, juce::Point<int> paging, const BrowseProgress&);
    void listSets (RemoteTrackList&, const juce::String& path, bool wantFolders, bool wantTracks, const BrowseProgress&);
    void listPage (RemoteTrackList&, const juce::String& path, const BrowseProgress&);

private:
    void prepare (SoundcloudUploadDetails& details) override { details.fixedTags.add ("soundcloud:source=zentrova"); }
};

} // namespace remote_media
