/*
 * Answers what state a store product is in and acts on a press of its button: cancel, open or
 * download. Downloads and previews run as jobs in two pools, and the downloads list mirrors the
 * download jobs, which report back through setDownloadState and forgetDownload. storeLock guards
 * that list, the item listeners and the failure texts; noticeLock guards only the last catalogue
 * failure told. Waiting for a job is done without storeLock, because the job needs it to report.
 */
#include "engine/packs/Store.h"

#include "engine/packs/PackCollection.h"
#include "engine/packs/MediaFilters.h"
#include "engine/packs/StoreDownloadJob.h"
#include "engine/packs/StorePreviewJob.h"
#include "samples/Collection.h"
#include "samples/SamplePack.h"
#include "services/notices/UserNotices.h"

#include <algorithm>

namespace marlowfen_engine
{

namespace store
{
constexpr const char* legacyPrefix = "com.zentrova.vantrel";
constexpr const char* currentPrefix = "com.zentrova.marlowfen";
constexpr int maxSanitisedLength = 96;
/** A stop ends a download's wait on the network within a fifth of a second (the web stream looks
    for it between its short waits), so a job ends within this however its server behaves; one
    still importing goes on by itself and is never waited for longer. */
constexpr int stopWaitMs = 1000;
} // namespace store

Store::Store (Setup s)
    : setup (std::move (s)), catalogue (setup.endpoint, setup.allowLoopbackHttp), downloadFolder (PackCollection::getDownloadFolder())
{
    // Listening starts before the refresh, so its outcome cannot be missed.
    catalogue.addListener (this);
    catalogue.refresh();
}

Store::~Store()
{
    // The jobs hold a reference to this store, so they are stopped before its members go. Each
    // pool is waited for separately.
    downloadPool.removeAllJobs (true, store::stopWaitMs);
    previewPool.removeAllJobs (true, store::stopWaitMs);
    catalogue.removeListener (this);
}

void Store::addStoreItemListener (StoreItemListener* listener)
{
    const juce::ScopedLock sl (storeLock);

    if (listener != nullptr)
        itemListeners.addIfNotAlreadyThere (listener);
}

void Store::removeStoreItemListener (StoreItemListener* listener)
{
    const juce::ScopedLock sl (storeLock);
    itemListeners.removeFirstMatchingValue (listener);
}

// Calls the listeners with storeLock held, so once removeStoreItemListener has returned on another
// thread no call to that listener is still under way. The lock can be taken again by the same
// thread, which lets a listener call back into the store and lets startDownload notify while
// holding it. A slow listener holds up all who need the lock.
void Store::notifyProductState (const juce::String& productId, double state)
{
    const juce::ScopedLock sl (storeLock);

    // Runs backwards so that a listener may remove itself during its call without another being
    // skipped.
    for (int i = itemListeners.size(); --i >= 0;)
        itemListeners.getUnchecked (i)->productStateChanged (*this, productId, state);
}

// Makes a file name of a product id: characters other than ASCII letters, digits, dot, hyphen and
// underscore become underscores, up to maxSanitisedLength. The result holds no path separator.
juce::String Store::sanitiseProductId (const juce::String& productId)
{
    juce::String result;

    for (auto p = productId.getCharPointer(); ! p.isEmpty() && result.length() < store::maxSanitisedLength; ++p)
    {
        const auto c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        result << (plain ? juce::String::charToString (c) : juce::String ("_"));
    }

    // Leading dots and underscores go, so the name is neither hidden nor a step to a parent
    // folder: "../My Pack" becomes ".._My_Pack" and then "My_Pack". What is left with no letter or
    // digit, such as "---", gives an empty text, which getPreviewFile refuses.
    result = result.trimCharactersAtStart ("._");
    return result.containsOnly ("._-") ? juce::String() : result;
}

juce::int64 Store::findPackInLibrary (const juce::String& productId, juce::String& foundId) const
{
    auto* database = samples::Collection::getInstance()->getDatabase();

    if (database == nullptr || productId.isEmpty())
        return -1;

    // The id as given is tried first, then the same id with the current prefix changed to the
    // legacy one, so a pack stored under its older id is still found. foundId tells which of them
    // matched and is left untouched when none did.
    for (const auto& id : { productId, productId.replace (store::currentPrefix, store::legacyPrefix) })
    {
        const auto found = database->findId (samples::SamplePack::tableName, { { "productId", id } });

        if (found >= 0)
        {
            foundId = id;
            return found;
        }
    }

    return -1;
}

// The caller must hold storeLock, and for as long as it uses the pointer: adding or erasing a
// download can move the entries.
Store::RunningDownload* Store::findDownload (const juce::String& productId)
{
    for (auto& download : downloads)
        if (download.productId == productId)
            return &download;

    return nullptr;
}

// Finds the entry by its job and not by product id, so a report touches only the download it
// belongs to. After forgetDownload a late report finds nothing and changes nothing.
void Store::setDownloadState (const DownloadJob* job, bool running, double progress)
{
    const juce::ScopedLock sl (storeLock);

    for (auto& download : downloads)
        if (download.job == job)
        {
            download.running = running;
            download.progress = progress;
        }
}

void Store::forgetDownload (const DownloadJob* job)
{
    const juce::ScopedLock sl (storeLock);
    downloads.erase (std::remove_if (downloads.begin(), downloads.end(), [job] (const RunningDownload& d) { return d.job == job; }),
                     downloads.end());
}

bool Store::isDownloadRunning (const juce::String& productId)
{
    const juce::ScopedLock sl (storeLock);
    const auto* download = findDownload (productId);
    return download != nullptr && download->running;
}

bool Store::isDownloadQueued (const juce::String& productId)
{
    const juce::ScopedLock sl (storeLock);
    return findDownload (productId) != nullptr;
}

// A product's download is looked at before the library: its install holds the library until the
// pack is whole, and neither a row's state nor a press that cancels the install may wait for that.

double Store::getProductState (const juce::String& productId)
{
    {
        const juce::ScopedLock sl (storeLock);

        if (const auto* download = findDownload (productId))
            return download->running ? download->progress : queued;
    }

    juce::String found;
    return findPackInLibrary (productId, found) >= 0 ? inLibrary : absent;
}

// One press has three meanings, tried in this order: a listed download is cancelled, a pack in the
// library is opened, and anything else is downloaded.
void Store::requestProduct (const juce::String& productId)
{
    juce::ThreadPoolJob* job = nullptr;
    bool running = false;
    {
        const juce::ScopedLock sl (storeLock);

        if (const auto* download = findDownload (productId))
        {
            // The list keeps a pointer to const, but the pool's removeJob takes a plain one.
            job = const_cast<DownloadJob*> (download->job);
            running = download->running;
        }
    }

    if (job != nullptr)
    {
        // Waited for without the lock: the job's own last report takes it. The pool only compares
        // the pointer with its own jobs.
        downloadPool.removeJob (job, true, store::stopWaitMs);

        // A download that was still queued at the press is reported absent from here; a running
        // one makes its own last report.
        if (! running)
            notifyProductState (productId, absent);

        return;
    }

    juce::String found;

    if (findPackInLibrary (productId, found) >= 0)
    {
        // Opened by the id it was found under, which may be the legacy form and not the one the
        // store uses.
        if (setup.openPack)
            setup.openPack (found);
        return;
    }

    downloadProduct (productId);
}

void Store::downloadProduct (const juce::String& productId)
{
    // The catalogue is asked for the item and address before startDownload takes storeLock.
    startDownload (productId, catalogue.findPack (productId), catalogue.getDownloadUrl (productId));
}

void Store::startDownload (const juce::String& productId, const Inapplist::Item& item, const juce::URL& url)
{
    const juce::ScopedLock sl (storeLock);
    // A new attempt wipes the last failure, so getFailure speaks only of the latest one.
    failures.remove (juce::StringRef (productId));
    notifyProductState (productId, 0.0);
    // A modifier key held at the press starts the download afresh.
    const bool resume = ! juce::ModifierKeys::getCurrentModifiers().isAnyModifierKeyDown();
    auto* job = new DownloadJob (*this, productId, item, url, resume);
    // Listed before it is handed to the pool, since the job may start at once and its first report
    // must find the entry. It counts as queued until setDownloadState marks it running. The pool
    // owns the job and deletes it.
    downloads.push_back ({ job, productId, false, 0.0 });
    downloadPool.addJob (job, true);
}

bool Store::cancelAllDownloads()
{
    // Counted before the removal, which empties the pool.
    const bool any = downloadPool.getNumJobs() > 0;
    downloadPool.removeAllJobs (true, store::stopWaitMs);
    return any;
}

void Store::reportFailure (const juce::String& productId, const juce::String& title, const juce::String& why)
{
    {
        // Stored before the notice is posted, so whoever reacts to the notice can already read the
        // reason from getFailure. The lock is released before posting.
        const juce::ScopedLock sl (storeLock);
        failures.set (productId, why);
    }

    notices::UserNotices::getInstance().post ({ title, why });
}

void Store::catalogueLoaded (Inapplist&)
{
    const juce::ScopedLock sl (noticeLock);
    toldCatalogueFailure.clear();
}

void Store::catalogueLoadFailed (Inapplist& failed)
{
    const auto why = failed.getFailure();
    {
        const juce::ScopedLock sl (noticeLock);

        // The same reason is told once until a load succeeds or the reason changes: three failed
        // refreshes with one text make one notice.
        if (why == toldCatalogueFailure)
            return;

        toldCatalogueFailure = why;
    }

    notices::UserNotices::getInstance().post ({ juce::translate ("Store"), why });
}

juce::String Store::getFailure (const juce::String& productId)
{
    const juce::ScopedLock sl (storeLock);
    return failures.getValue (productId, {});
}

// The place a preview is kept, or an empty File when the id gives no name, the address is not
// allowed, or the extension is not an accepted media type. It only works out the path and fetches
// nothing. An id of "a b" with an address ending in clip.MP4 gives a_b.mp4 in the previews folder.
juce::File Store::getPreviewFile (const juce::String& productId, const juce::URL& url) const
{
    const auto name = sanitiseProductId (productId);
    // The address's own name says what it is; its query and the server's answer do not count.
    const auto extension = juce::File ("/" + url.getFileName()).getFileExtension().toLowerCase();
    const auto kept = downloadFolder.getChildFile ("previews").getChildFile (name + extension);

    if (name.isEmpty() || ! Inapplist::isAllowedURL (url, setup.allowLoopbackHttp)
        || ! MediaFilters::isMedia (kept, false) || MediaFilters::isSequence (kept))
        return {};

    return kept;
}

void Store::fetchPreview (const juce::String& productId, const juce::URL& url, std::function<void (const juce::File&)> done)
{
    const auto kept = getPreviewFile (productId, url);

    if (kept == juce::File())
    {
        // Even a refusal is posted to the message thread and not called here, so done does not run
        // inside this call and the caller need not be ready for that.
        juce::MessageManager::callAsync ([done] { done ({}); });
        return;
    }

    previewPool.addJob (new PreviewJob (*this, kept, url, std::move (done)), true);
}

} // namespace marlowfen_engine
