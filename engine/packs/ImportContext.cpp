/*
 * Keeps the state of one import run and groups its library writes into transactions. beginRows
 * opens a batch on the first write and later calls join it; commitRows or commitRowsWhenDue closes
 * it. beginWholeRows and endWholeRows instead bracket rows that must be stored or undone together,
 * and the file deletions tied to them wait in two lists until the outcome is known. The destructor
 * commits what is still open before it reports the run as over.
 */
#include "engine/packs/ImportContext.h"

#include "engine/packs/PackCollection.h"
#include "samples/ArtworkFiles.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/OwnedFiles.h"

namespace marlowfen_engine
{

namespace import_context
{
/** The audio product refuses samples longer than this; the video product takes any length. */
constexpr int audioProductLengthLimitMs = 100000;
} // namespace import_context

ImportContext::ImportContext (PackCollection* owner) : archivePassword (PackCollection::builtInArchivePassword), collection (owner)
{
    // Without a collection the defaults stay and no control is touched.
    if (collection == nullptr)
        return;

    archivePassword = collection->getSetup().archivePassword;
    const auto& setup = collection->getSetup();
    videoProduct = setup.videoProduct;
    analysis = collection->makeAnalysisSetup();
    modifierHeld = collection->isModifierHeld();
    collection->setImportRunning (true, {});
}

ImportContext::ImportContext (const ImportContext&) = default;

ImportContext::~ImportContext()
{
    // Comes first: a pack requested below must have its rows committed before it is loaded.
    commitRows();

    if (collection == nullptr)
        return;

    collection->setImportRunning (false, {});

    if (loadWhenDone && packId != -1)
        collection->requestPackLoad (packId);
}

void ImportContext::setImportState (const juce::String& text)
{
    if (collection != nullptr)
        collection->setImportRunning (true, text);
}

bool ImportContext::shouldStop() const
{
    // Without a job nothing can ask for a stop, so the answer is false.
    return job != nullptr && job->shouldExit();
}

int ImportContext::getLengthLimitMs() const noexcept
{
    return videoProduct ? -1 : import_context::audioProductLengthLimitMs;
}

juce::String ImportContext::describeIgnoredFiles() const
{
    if (tooLong.isEmpty())
        return {};

    auto message = juce::translate (tooLong.size() == 1 ? "This file has been ignored due to sample length restrisctions"
                                                        : "These files were ignored due to sample length restrisctions");
    message << "(" << juce::String (getLengthLimitMs() / 1000) << "s):\n";

    for (const auto& path : tooLong)
        message << juce::File (path).getFileName() << "\n";

    return message;
}

void ImportContext::reportIgnoredFiles() const
{
    const auto message = describeIgnoredFiles();

    if (message.isNotEmpty() && collection != nullptr)
        collection->warn (juce::translate ("Import error:"), message);
}

bool ImportContext::beginRows()
{
    if (batch.open)
        return true;

    auto* database = library();

    if (database == nullptr || ! database->beginTransaction (true))
        return false;

    batch.open = true;
    batch.startedMs = juce::Time::getMillisecondCounter();
    return true;
}

void ImportContext::commitRows()
{
    if (! batch.open)
        return;

    batch.open = false;
    batch.whole = false;

    if (auto* database = library())
        database->commitTransaction();
}

void ImportContext::commitRowsWhenDue()
{
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFF00 to 0x00000010 is
    // 272 ms, so the batch is due.
    if (! batch.whole && juce::Time::getMillisecondCounter() - batch.startedMs >= (juce::uint32) batchMs)
        commitRows();
}

bool ImportContext::beginWholeRows()
{
    // Closes the earlier batch, or a rollback would also take rows that do not belong to this one.
    commitRows();

    if (! beginRows())
        return false;

    batch.whole = true;
    return true;
}

bool ImportContext::endWholeRows (bool keep)
{
    auto* database = library();

    if (! batch.open || database == nullptr)
        return false;

    batch.open = false;
    batch.whole = false;
    // A commit that fails leaves stored false, so the cleanup below is the same as for a rollback.
    const bool stored = keep && database->commitTransaction();

    if (! keep)
        database->rollbackTransaction();

    // A file deletion cannot be rolled back, so it waits for the result: replaced files go after a
    // commit; otherwise the batch's new artwork goes and the replaced files stay.
    if (stored)
        for (const auto& file : filesOfReplacedRows)
            samples::OwnedFiles::deleteFile (file, samples::getSamplesFolder());
    else
        for (const auto& id : artworksOfWholeBatch)
            samples::ArtworkFiles::deleteFiles (samples::getSampleArtworkFolder(), id);

    filesOfReplacedRows.clearQuick();
    artworksOfWholeBatch.clearQuick();
    return stored;
}

juce::String ImportContext::writeArtwork (const juce::String& stemSource, const std::function<juce::String()>& write)
{
    const juce::String stem (stemSource.hashCode64());
    // Asked before write runs, since afterwards the file could be there either way.
    const bool existed = samples::ArtworkFiles::getFile (samples::getSampleArtworkFolder(), stem, false).existsAsFile();
    const auto id = write();

    // A pair written over keeps the name an earlier row may give: it stays.
    if (batch.whole && id.isNotEmpty() && ! (existed && id == stem))
        artworksOfWholeBatch.add (id);

    return id;
}

void ImportContext::deleteOnceStored (const juce::File& file)
{
    if (file == juce::File())
        return;

    if (batch.whole)
        filesOfReplacedRows.add (file);
    else
        samples::OwnedFiles::deleteFile (file, samples::getSamplesFolder());
}

ImportContext::Progress ImportContext::markProgress() const
{
    return { packId, trackId, imported.size() };
}

void ImportContext::forgetProgressSince (const Progress& mark)
{
    // Paths leave the set while the list still names them, or wasImported would go on reporting
    // them. With importedCount 3 and five paths imported, entries 3 and 4 go from both; tooLong
    // and skipped are not touched.
    for (int i = mark.importedCount; i < imported.size(); ++i)
        importedPaths.erase (imported[i]);

    imported.removeRange (mark.importedCount, imported.size() - mark.importedCount);
    packId = mark.packId;
    trackId = mark.trackId;
}

samples::Database* ImportContext::library() const
{
    return samples::Collection::getInstance()->getDatabase();
}

} // namespace marlowfen_engine
