#pragma once

#include "base/core/PatientThreadPool.h"
#include "engine/packs/Inapplist.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace marlowfen_engine
{

class PackCollection;

/** The store model: owns the catalogue, tells each entry's state in the library, downloads pack
    archives on a pool of two jobs into the library's download folder and hands each finished
    download to the pack import. Downloads are refused past their size bound, are checked against
    the catalogue's SHA-256 before anything is unpacked, and are named after the sanitised product
    id, never after the URL. A download that fails or is damaged is never reported as installed.

    Product states: 1 in the library, 0..1 downloading (the fraction received), -1 absent (also after
    a failure), -2 importing, -3 waiting in the pool.

    A catalogue that fails to load is told to the performer once, and again only when its reason
    changes or after a load that succeeded: the store's lists retry every few seconds. */
class Store : private Inapplist::Listener
{
public:
    static constexpr double inLibrary = 1.0, absent = -1.0, importing = -2.0, queued = -3.0;

    /** The job that downloads and installs one pack (StoreDownloadJob.h). */
    class DownloadJob;
    /** The job that fetches one pack's preview (StorePreviewJob.h). */
    class PreviewJob;
    static constexpr juce::int64 maxDownloadBytes = (juce::int64) 8 << 30;

    class StoreItemListener
    {
    public:
        /** On the message thread or a download thread: record the value, do the work elsewhere. */
        virtual void productStateChanged (Store&, const juce::String& productId, double state) = 0;

    protected:
        ~StoreItemListener() = default;
    };

    struct Setup
    {
        /** The resource server's scheme and host. */
        juce::URL endpoint;
        /** Tests only: the server may be http on 127.0.0.1. */
        bool allowLoopbackHttp = false;
        /** The import's collection (for its job pool's state controls); may be null. */
        PackCollection* collection = nullptr;
        /** Opens the library pack of the product id (message thread); may be null. */
        std::function<void (const juce::String& productId)> openPack;
    };

    explicit Store (Setup setup);
    ~Store();

    Inapplist& getCatalogue() noexcept { return catalogue; }

    void addStoreItemListener (StoreItemListener* listener);
    void removeStoreItemListener (StoreItemListener* listener);
    void refresh() { catalogue.refresh(); }

    double getProductState (const juce::String& productId);
    /** The row's button: cancels a download that waits or runs (its install too), opens a pack in
        the library, else downloads it. Message thread. */
    void requestProduct (const juce::String& productId);
    void downloadProduct (const juce::String& productId);
    /** Removes every download, interrupting running ones; true when there were any. */
    bool cancelAllDownloads();

    bool isDownloadRunning (const juce::String& productId);
    bool isDownloadQueued (const juce::String& productId);

    /** Letters, digits, ".", "-" and "_" of the id, others as "_", at most 96 characters, never
        starting with "." or "_"; empty when nothing is left. */
    static juce::String sanitiseProductId (const juce::String& productId);

    // For the download jobs; any thread.
    void notifyProductState (const juce::String& productId, double state);
    /** A job tells its state here: the pool's own jobs are never read from outside it, as the pool
        may delete one at any moment. */
    void setDownloadState (const DownloadJob* job, bool running, double progress);
    void forgetDownload (const DownloadJob* job);
    /** Keeps why the product's install failed, for its row, and tells the performer. */
    void reportFailure (const juce::String& productId, const juce::String& title, const juce::String& why);
    /** Why the product's last install failed; empty when it did not, or a new one has started. Any thread. */
    juce::String getFailure (const juce::String& productId);
    const Setup& getSetup() const noexcept { return setup; }
    juce::File getDownloadFolder() const { return downloadFolder; }

    /** Where the product's preview from that address is kept: "previews/<sanitised id><extension>"
        below the download folder. No file when the store may not fetch the address or it names no
        sound or video file the library plays. */
    juce::File getPreviewFile (const juce::String& productId, const juce::URL& url) const;
    /** Fetches the product's preview once (later calls find the kept file), on a thread of its own
        so that a preview never waits behind pack downloads; done hears the local file, or no file,
        on the message thread. Message thread. */
    void fetchPreview (const juce::String& productId, const juce::URL& url, std::function<void (const juce::File&)> done);

private:
    // Inapplist::Listener, on the catalogue's thread.
    void catalogueLoaded (Inapplist&) override;
    void catalogueLoadFailed (Inapplist&) override;

    struct RunningDownload
    {
        const DownloadJob* job;
        juce::String productId;
        bool running;
        double progress;
    };

    /** The first download of the product; null when none. Under storeLock. */
    RunningDownload* findDownload (const juce::String& productId);
    juce::int64 findPackInLibrary (const juce::String& productId, juce::String& foundId) const;
    void startDownload (const juce::String& productId, const Inapplist::Item& item, const juce::URL& url);

    Setup setup;
    juce::Array<StoreItemListener*> itemListeners;
    Inapplist catalogue;
    juce::File downloadFolder;
    juce::CriticalSection storeLock;
    juce::StringPairArray failures;
    juce::CriticalSection noticeLock;
    /** The catalogue's failure last told to the performer; empty since a load that succeeded. */
    juce::String toldCatalogueFailure;
    std::vector<RunningDownload> downloads;
    core::PatientThreadPool downloadPool { 2 };
    core::PatientThreadPool previewPool { 1 };
};

} // namespace marlowfen_engine
