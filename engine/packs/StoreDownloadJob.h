#pragma once

#include "base/vice/Download.h"
#include "engine/packs/Inapplist.h"
#include "engine/packs/Store.h"

namespace marlowfen_engine
{

/** Downloads one pack archive into a folder of its own below the store's download folder, checks
    its size and SHA-256 against the catalogue, and imports it under the product id. */
class Store::DownloadJob : public juce::ThreadPoolJob,
                           private vice::Download::DownloadOwner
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
};

} // namespace marlowfen_engine
