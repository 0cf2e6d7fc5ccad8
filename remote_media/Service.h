#pragma once

#include "base/core/RefCounted.h"
#include "remote_media/RemoteTrackList.h"
#include "remote_media/UploadDetails.h"
#include "remote_media/UploadResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace remote_media
{

class ServiceTask;

/** One upload or streaming site. The service manager makes services on demand and shares them by
    reference count; the site classes give every operation that differs, each with a neutral default
    here. Message thread, except runTask and the stream operations. */
class Service : public core::RefCounted
{
public:
    /** Kind bits a site belongs to; the manager's file query filters sites by them. */
    enum Kind { anyKind = 2, audioSite = 4, videoSite = 8, socialSite = 32 };

    Service() = default;
    ~Service() override = default;

    virtual juce::String getName() const { return {}; }
    virtual juce::Image getLogo() const { return {}; }
    virtual juce::Image getSmallLogo() const { return getLogo(); }
    virtual juce::Image getDarkIcon() const { return {}; }
    virtual juce::Image getLightIcon() const { return {}; }
    virtual int getKind() const { return anyKind; }
    virtual bool supportsRemoteTracks() const = 0;
    virtual bool supportsUpload() const = 0;

    /** Whether the site takes the file's type: the text after the last "." (the whole name without
        one) is one of the accepted extensions, in any case. */
    virtual bool canUpload (const juce::String& fileName) const;

    /** "*.<extension>;" for every accepted extension, in order. */
    virtual juce::String getWildcards() const;

    /** The upload's work. Called on the site's worker thread of the task pool. */
    virtual void runTask (ServiceTask&) {}

    virtual bool isSite() const { return false; }

    /** True when the user is signed in afterwards. May run modal loops. */
    virtual bool signIn (bool saveToken, bool openAuthorisationPage) = 0;
    virtual void signOut() {}

    /** Whether the path may be browsed now (a site signs in for private paths). */
    virtual bool prepareBrowse (const juce::String& path) { return true; }

    /** Reports the bytes of a listing request; false stops it. */
    using BrowseProgress = std::function<bool (juce::int64 done, juce::int64 total)>;

    /** Any thread (blocks on the site's requests). The folders and/or tracks of a remote-track
        path or a search; offset and limit page the site's lists (-1: the default). */
    virtual RemoteTrackList browse (const juce::String& path, bool wantFolders, bool wantTracks, const juce::String& searchText,
                                    int offset, int limit, BrowseProgress progress)
    {
        return {};
    }

    /** The address of a remote track's audio; the site may append request headers. */
    virtual juce::URL getStreamURL (const juce::String& uri, juce::String& headersOut) { return {}; }

    /** Any thread. A stream of the remote track, owned by the caller, or null. With seekable, the
        stream asks the server for ranges when the reader moves. The status code of the answer goes
        to statusCode when given. */
    virtual juce::InputStream* createInputStream (const juce::String& uri, bool seekable, int* statusCode);

    /** True when the service took a text handed to the program from outside. Sign-in codes never
        come this way. */
    virtual bool handleURL (const juce::String& text) { return false; }

    /** Starts an upload; the default starts nothing. */
    virtual UploadResult startUpload (const UploadDetails&) { return UploadResult::notStarted(); }

    /** Keeps the details, starts the upload and, when it started and the details ask for it, shows
        the progress window until the upload ends or the user closes it. */
    UploadResult upload (const UploadDetails& details);

    juce::String getLastTitle() const { return lastDetails.title; }

protected:
    /** The window's background in the site's own look; a neutral dark grey by default. */
    virtual juce::Colour getDialogBackground() const { return juce::Colour (0xff1f1f1f); }
    /** The site's accent look for its windows, or null. */
    virtual juce::LookAndFeel* getDialogLook() const { return nullptr; }

    /** Whether the progress window of an upload shows now. Message thread. */
    bool isShowingProgress() const noexcept { return showingProgress; }
    /** The progress window has gone (after its upload ended, or the user closed it). */
    virtual void progressClosed() {}

    juce::StringArray acceptedExtensions;
    UploadDetails lastDetails;

private:
    void showProgressDialog();

    bool showingProgress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Service)
};

} // namespace remote_media
