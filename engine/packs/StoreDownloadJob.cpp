#include "engine/packs/StoreDownloadJob.h"

#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"

#include <openssl/evp.h>

namespace marlowfen_engine
{

Store::DownloadJob::DownloadJob (Store& s, const juce::String& id, const Inapplist::Item& entry, const juce::URL& link, bool resumePartial)
    : juce::ThreadPoolJob ("DownloadJob:" + id), store (s), productId (id), item (entry), url (link), resume (resumePartial)
{
    addListener (this);
}

Store::DownloadJob::~DownloadJob()
{
    removeListener (this);
    store.forgetDownload (this);
}

void Store::DownloadJob::exitSignalSent()
{
    // A slow server keeps a read waiting for minutes: the read itself is ended, not just asked.
    opening.cancel();
    const juce::ScopedLock sl (downloadLock);

    if (running != nullptr)
        running->cancel();
}

juce::String Store::DownloadJob::sha256Of (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    std::unique_ptr<EVP_MD_CTX, void (*) (EVP_MD_CTX*)> context (EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex (context.get(), EVP_sha256(), nullptr);
    char buffer[65536];

    for (;;)
    {
        const auto count = in.read (buffer, sizeof (buffer));

        if (count <= 0)
            break;

        EVP_DigestUpdate (context.get(), buffer, (size_t) count);
    }

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex (context.get(), digest, &length);
    return juce::String::toHexString (digest, (int) length, 0).toLowerCase();
}

bool Store::DownloadJob::shouldCancelDownload (vice::Download*)
{
    return shouldExit();
}

void Store::DownloadJob::downloadProgress (vice::Download*, double fraction)
{
    // A whole download is not yet a pack in the library: 1 is the state of an installed pack, which
    // a download that then fails its checks must never show.
    progress = fraction >= 0.0 ? juce::jmin (fraction, maxProgress) : fraction;
    store.setDownloadState (this, true, progress.load());

    if (! shouldExit())
        store.notifyProductState (productId, progress.load());
}

juce::File Store::DownloadJob::receive (const juce::File& folder)
{
    const auto& setup = store.getSetup();

    // The server's redirects are followed one by one, each checked, before the download starts; the
    // download then asks where they led and follows none of its own, so a server that answers
    // differently the second time cannot lead it away from https.
    juce::URL reached;
    if (Inapplist::openRequest (url, setup.allowLoopbackHttp, &reached, &failure, &opening) == nullptr)
        return {};

    vice::Download download (this);
    download.setDestinationFolder (folder);
    download.setURL (reached);
    download.setRedirectsToFollow (0);
    download.setTimeout (Inapplist::timeoutMs);
    // Bounded while it runs, so that a server sending more than the catalogue says never fills the disk.
    download.setMaximumSize (item.size > 0 ? juce::jmin (item.size, maxDownloadBytes) : maxDownloadBytes);
    {
        const juce::ScopedLock sl (downloadLock);
        running = &download;
    }
    const auto status = shouldExit() ? (int) vice::Download::failed : download.download (resume);
    {
        const juce::ScopedLock sl (downloadLock);
        running = nullptr;
    }

    if (status != vice::Download::complete)
    {
        failure = juce::translate ("The download did not complete: the server sent more than the catalogue says, "
                                   "the disk has no room for it, or the connection ended.");
        return {};
    }

    const auto file = download.getTargetFile();
    const auto size = file.getSize();

    // What arrived must be what the catalogue describes, before a byte of it is unpacked. The
    // catalogue gives a digest for some packs only; those without one come over https alone.
    if (size <= 0 || size > maxDownloadBytes || (item.size > 0 && size != item.size)
        || (item.sha256.isNotEmpty() && sha256Of (file) != item.sha256.toLowerCase()))
    {
        file.deleteFile();
        failure = juce::translate ("The downloaded pack is not the one the store describes (its size or checksum differs).");
        return {};
    }

    return file;
}

bool Store::DownloadJob::install (const juce::File& received)
{
    // The archive's name, and with it the unpacked folder's, comes from the product id alone.
    const auto archive = received.getSiblingFile (Store::sanitiseProductId (productId) + ".zip");

    if (archive != received && ! received.moveFileTo (archive))
        return false;

    ImportContext context (store.getSetup().collection);
    context.job = this;
    context.deleteArchiveAfterImport = true;
    context.productId = productId;
    downloadProgress (nullptr, importing);
    context.setImportState (juce::translate ("Importing ") + archive.getFileNameWithoutExtension());
    const bool imported = context.unarchive (archive) && context.packId != -1;
    context.reportIgnoredFiles();

    if (! imported && ! shouldExit())
        failure = juce::translate ("The pack could not be installed whole; the library is unchanged.");

    return imported;
}

juce::ThreadPoolJob::JobStatus Store::DownloadJob::runJob()
{
    store.setDownloadState (this, true, 0.0);
    const auto name = Store::sanitiseProductId (productId);
    const auto folder = store.getDownloadFolder().getChildFile (name);
    const bool madeFolder = ! folder.exists();

    bool installed = false;

    if (name.isNotEmpty() && folder.createDirectory().wasOk())
    {
        const auto archive = receive (folder);
        installed = archive != juce::File() && install (archive);

        // Once installed, the product's download folder has served (also when an earlier, cut
        // download made it); a cancel removes only what this download made.
        if (installed || (madeFolder && (shouldExit() || failure.isNotEmpty())))
            folder.deleteRecursively (false);
    }

    // A download the performer cancelled (or the store stopped as the program quits) is no failure.
    if (! installed && failure.isNotEmpty() && ! shouldExit())
        store.reportFailure (productId, item.title.isNotEmpty() ? item.title : productId, failure);

    store.notifyProductState (productId, installed ? inLibrary : absent);
    return jobHasFinished;
}

} // namespace marlowfen_engine
