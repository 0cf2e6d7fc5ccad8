#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace vice
{

/** Copies one web URL into a file of a destination folder, 32 KB at a time, and can resume an earlier
    partial file with a ranged request. Used by one thread at a time (the store's download jobs run
    it on pool threads); the owner is called on that thread. */
class Download
{
public:
    /** What a download asks of whoever runs it; called on the downloading thread. */
    class DownloadOwner
    {
    public:
        virtual ~DownloadOwner() = default;
        /** True stops the download. */
        virtual bool shouldCancelDownload (Download* download) = 0;
        /** The fraction of the whole file now on disk (only told when the length is known). */
        virtual void downloadProgress (Download* download, double fraction) = 0;
    };

    enum Status
    {
        notRun = 0,
        failed = 1,
        complete = 2
    };

    /** The owner may be null; it is not owned. */
    explicit Download (DownloadOwner* owner);
    virtual ~Download();

    void setDestinationFolder (const juce::File& folder) { destinationFolder = folder; }
    void setURL (const juce::URL& newURL)                { url = newURL; }
    void setTimeout (int milliseconds)                   { timeout = milliseconds; }
    /** 5 unless set; 0 for a caller that checked where the URL leads and wants nothing else. */
    void setRedirectsToFollow (int count)                { redirectsToFollow = count; }
    /** The largest the file may become; a server that declares or sends more fails the download
        while it runs, before the disk fills. No bound unless set. */
    void setMaximumSize (juce::int64 bytes)              { maximumSize = bytes; }

    /** Any thread. Stops a running download within about a second, also while a slow server keeps
        a read waiting; the download then fails as cancelled. */
    void cancel();

    /** Downloads into the destination folder's file named after the URL's last path segment, which
        must exist as a folder. With resume, a partial file of that name is continued when the server
        answers with the missing range, and kept after a lost connection or quitting (a cancel, a
        file past its bound or a volume without room removes it). Fails at once when the volume has
        no room for the declared length (or, without one, for the bound). Returns the new status:
        failed or complete. */
    int download (bool resume);

    juce::File getTargetFile() const { return targetFile; }
    int getStatus() const            { return status; }

private:
    struct Outcome;

    juce::File findTargetFile() const;
    std::unique_ptr<juce::WebInputStream> makeRequest (const juce::String& extraHeaders) const;
    bool run (bool resume, bool& keepPartial);
    bool hasRoomFor (juce::int64 existing, juce::int64 total) const;
    void copyStream (juce::WebInputStream& in, juce::OutputStream& out, juce::int64 existing, juce::int64 total,
                     Outcome& outcome);

    DownloadOwner* owner;
    int status = notRun;
    juce::File destinationFolder, targetFile;
    juce::URL url;
    int timeout = 5000;
    int redirectsToFollow = 5;
    juce::int64 maximumSize = -1;
    juce::HeapBlock<char> buffer;
    std::atomic<bool> cancelled { false };
    /** The request being read, for cancel on another thread. */
    std::mutex requestLock;
    juce::WebInputStream* currentRequest = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Download)
};

} // namespace vice
