#pragma once

#include "base/vice/Download.h"
#include "engine/packs/Inapplist.h"
#include "engine/packs/Store.h"

namespace marlowfen_engine
{

/** Downloads one pack archive into a folder of its own below the store's download folder, bounded
    by the catalogue's size while it runs, checks its size (and SHA-256 where the catalogue gives
    one), and imports it under the product id. A failure leaves nothing of the download and is told
    in the pack's row and to the performer. A stop ends even a read a slow server holds. */
class Store::DownloadJob : public juce::ThreadPoolJob,
                           private vice::Download::DownloadOwner,
                           private juce::Thread::Listener
{
public:
    /** resume: go on from a partial file of an earlier download (chosen on the message thread, where
        the modifier keys are read). */
    DownloadJob (Store& store, const juce::String& productId, const Inapplist::Item& item, const juce::URL& url, bool resume);
    ~DownloadJob() override;

    const juce::String& getProductId() const noexcept { return productId; }
    double getProgress() const noexcept { return progress.load(); }

    JobStatus runJob() override;

    /** Lower-case hex SHA-256 of the file's bytes. */
    static juce::String sha256Of (const juce::File& file);

    /** The most a running download reports. */
    static constexpr double maxProgress = 0.999;

private:
    bool shouldCancelDownload (vice::Download*) override;
    /** The pool's signal to stop, on the thread that gave it. */
    void exitSignalSent() override;
    void downloadProgress (vice::Download*, double fraction) override;
    /** The archive, when it arrived whole and as the catalogue describes it; else nothing. */
    juce::File receive (const juce::File& folder);
    bool install (const juce::File& archive);

    Store& store;
    const juce::String productId;
    const Inapplist::Item item;
    const juce::URL url;
    const bool resume;
    std::atomic<double> progress { 0.0 };
    juce::CriticalSection downloadLock;
    vice::Download* running = nullptr;
    /** The check of the link's redirects, before the download starts. */
    Inapplist::RunningRequest opening;
    /** Why the install failed, to be told in the row; empty while nothing failed. */
    juce::String failure;
};

} // namespace marlowfen_engine
