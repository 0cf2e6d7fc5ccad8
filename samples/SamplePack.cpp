/*
 * Keeps one pack row in memory with an object for each of its sessions, and turns it into rows,
 * copies, legacy values and file deletions. Each rebuild of the session list goes through
 * loadSessions, which deletes the old SampleSession objects, so a session pointer is good only
 * until the next rebuild. Writes to the sessions table come back through tableChanged and can
 * cause a rebuild in the middle of this class's own work. The flags loading and reloadSuppressed
 * hold that off.
 */
#include "samples/SamplePack.h"

#include "samples/ArtworkFiles.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/OwnedFiles.h"

#include <algorithm>
#include <limits>

namespace samples
{

namespace sample_pack_cpp
{
// Without a message manager the answer is true, so tableChanged handles a change at once instead
// of posting an update that nothing would deliver.
bool onMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

int areaOf (const SampleSession& session)
{
    // Hand-edited counts may be huge or negative; only the order of areas matters.
    const double area = session.getColumnCount() * session.getRowCount();
    // The cap precedes the cast because converting a double beyond the int range is undefined. 8
    // by 4 gives 32, -8 by 4 gives 0, and loadSessions takes no session of area 0 as default.
    return area > 0.0 ? (int) std::min (area, (double) std::numeric_limits<int>::max()) : 0;
}
} // namespace sample_pack_cpp

using namespace sample_pack_cpp;

const juce::String SamplePack::tableName ("samplePacks");

SamplePack::SamplePack (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    // Set before the listener is registered, since from then on a write on another thread can
    // trigger it.
    sessionReload.run = [this] { reloadAfterWriteElsewhere(); };
    attach();
    if (auto* database = getDatabase())
        database->addTableListener (SampleSession::tableName, this);
    loadSessions (false);
}

SamplePack::~SamplePack()
{
    // The order keeps calls out of a dying pack: first no new notifications, then no pending
    // update, and only then the sessions, whose deletion may still write rows.
    if (auto* database = getDatabase())
        database->removeTableListener (SampleSession::tableName, this);
    sessionReload.cancelPendingUpdate();
    detach();
    clearSessions();
}

void SamplePack::setName (const juce::String& v, bool s) { assign (name, v, s); }
void SamplePack::setShortDescription (const juce::String& v, bool s) { assign (shortDescription, v, s); }
void SamplePack::setLongDescription (const juce::String& v, bool s) { assign (longDescription, v, s); }
void SamplePack::setAuthorId (juce::int64 v, bool s) { assign (authorId, v, s); }
void SamplePack::setCopyright (const juce::String& v, bool s) { assign (copyright, v, s); }
void SamplePack::setAboutUrl (const juce::String& v, bool s) { assign (aboutUrl, v, s); }
void SamplePack::setAuthorUrl (const juce::String& v, bool s) { assign (authorUrl, v, s); }
void SamplePack::setVideoPreviewUrl (const juce::String& v, bool s) { assign (videoPreviewUrl, v, s); }
void SamplePack::setAudioPreviewUrl (const juce::String& v, bool s) { assign (audioPreviewUrl, v, s); }
void SamplePack::setVersion (double v, bool s) { assignReal (version, v, s); }
void SamplePack::setKeyId (juce::int64 v, bool s) { assign (keyId, v, s); }
void SamplePack::setBpm (double v, bool s) { assignReal (bpm, v, s); }
void SamplePack::setQuantize (double v, bool s) { assignReal (quantize, v, s); }
void SamplePack::setDrumQuantize (double v, bool s) { assignReal (drumQuantize, v, s); }
void SamplePack::setIsUser (bool v, bool s) { assign (user, v, s); }
void SamplePack::setArtworkId (const juce::String& v, bool s) { assign (artworkId, v, s); }
void SamplePack::setProductId (const juce::String& v, bool s) { assign (productId, v, s); }
void SamplePack::setResetFile (const juce::String& v, bool s) { assign (resetFile, v, s); }

void SamplePack::setDateAdded (juce::Time v, bool s)
{
    if (v.toMilliseconds() == dateAdded.toMilliseconds())
        return;
    dateAdded = v;
    changed (s);
}

// Blank lines survive as empty entries, which deleteFilesOfRemovedPack passes over.
juce::StringArray SamplePack::splitResetFiles (const juce::String& resetFileText)
{
    if (resetFileText.isEmpty())
        return {};
    return juce::StringArray::fromTokens (resetFileText, "\n", "\"");
}

// Sessions ------------------------------------------------------------------------------------

juce::int64 SamplePack::findSessionIdBySize (int columns, int rows) const
{
    auto* session = getSessionOfSize (columns, rows);
    return session != nullptr ? session->getId() : -1;
}

SampleSession* SamplePack::getSessionOfSize (int columns, int rows) const
{
    for (auto* session : sessions)
        if (session->getColumnCount() == columns && session->getRowCount() == rows)
            return session;
    return nullptr;
}

bool SamplePack::removeSessionBySize (int columns, int rows, bool purgeTracks, bool deleteTrackFiles)
{
    auto* session = getSessionOfSize (columns, rows);
    if (session == nullptr)
        return false;

    // The session leaves the list before its row is deleted. Otherwise sessionsChanged would find
    // its id, reload the list and free the object while removeWithChildren still runs on it. For
    // the same reason the search for a new default has to happen here.
    std::unique_ptr<SampleSession> taken (sessions.removeAndReturn (sessions.indexOf (session)));
    taken->removeWithChildren (purgeTracks, deleteTrackFiles);
    taken.reset();
    if (! hasDefaultSession())
        loadSessions (true);
    return true;
}

// remove() takes the object out of the array before deleting it, and the size is read afresh each
// round, so the list stays consistent if a write re-enters the pack.
void SamplePack::clearSessions()
{
    // Deleting a session with a pending save writes its row, which can come back here.
    while (! sessions.isEmpty())
        sessions.remove (sessions.size() - 1);
}

bool SamplePack::hasDefaultSession() const
{
    for (auto* session : sessions)
        if (session->isDefault())
            return true;
    return false;
}

// With resetDefault the session of the largest area becomes the default. Calls made during a
// rebuild or from within setDefaultSession return at once and are not queued.
void SamplePack::loadSessions (bool resetDefault)
{
    if (reloadSuppressed || loading)
        return;

    auto* database = getDatabase();
    if (database == nullptr)
        return;

    // Deleting the old sessions may write rows whose notifications lead back here; the flag stops
    // that nested rebuild.
    loading = true;
    clearSessions();

    SampleSession* largest = nullptr;
    for (auto* item : database->getSampleSessionsOfPack (getId()))
    {
        auto* session = sessions.add (new SampleSession (item));
        // The strict comparison keeps the first of equal areas: with 8x8 listed before 4x16, both
        // 64, 8x8 stays.
        if (areaOf (*session) > 0 && (largest == nullptr || areaOf (*session) > areaOf (*largest)))
            largest = session;
    }
    loading = false;

    if (resetDefault && largest != nullptr)
    {
        setDefaultSession (largest);
        savePendingChanges();
    }
}

// Not a plain getter: if no session carries the flag, the first one receives it. An empty pack
// gives -1.
juce::int64 SamplePack::getDefaultSessionId()
{
    for (auto* session : sessions)
        if (session->isDefault())
            return session->getId();

    if (sessions.isEmpty())
        return -1;

    auto* first = sessions.getFirst();
    // Read first, because once the change is written a reload can delete the object behind this
    // pointer.
    const auto id = first->getId();
    first->setIsDefault (true, true);
    return id;
}

void SamplePack::setDefaultSession (SampleSession* chosen)
{
    if (chosen == nullptr)
        return;

    const auto chosenId = chosen->getId();
    // Notifications of the writes below must not rebuild the list while the loops hold pointers
    // into it. getDefaultSessionId is covered too, since it may flag a session itself.
    reloadSuppressed = true;
    if (getDefaultSessionId() == chosenId)
    {
        reloadSuppressed = false;
        return;
    }

    juce::Array<SampleSession*> changedSessions;
    SampleSession* chosenInList = nullptr;
    for (auto* session : sessions)
    {
        // Comparing ids lets chosen be a separate object for the same row. With sessions 3, 5 and
        // 7, none flagged, and 5 chosen, getDefaultSessionId flags 3 first; the loop then clears
        // 3, sets 5 and collects both.
        const bool isChosen = session->getId() == chosenId;
        if (isChosen)
            chosenInList = session;
        if (session->isDefault() != isChosen)
        {
            session->setIsDefault (isChosen, false);
            changedSessions.add (session);
        }
    }

    // The new default is saved ahead of the sessions that lose the flag, so between the saves two
    // rows are flagged rather than none.
    if (chosenInList != nullptr)
        chosenInList->savePendingChanges();
    for (auto* session : changedSessions)
        if (session != chosenInList)
            session->savePendingChanges();
    reloadSuppressed = false;
}

void SamplePack::tableChanged (int operation, const juce::String&, const juce::String&, juce::int64 rowId)
{
    if (onMessageThread())
    {
        sessionsChanged (operation, rowId);
        return;
    }
    // The list belongs to the message thread: rebuild it there.
    reloadFromOtherThread = true;
    // The flag is set first so that the handler sees it. Triggers that pile up before delivery
    // merge into one reload, so no single operation or row id is passed on.
    sessionReload.triggerAsyncUpdate();
}

void SamplePack::reloadAfterWriteElsewhere()
{
    // exchange clears the flag before the table is read, so a write arriving during the reload
    // sets it again and gets its own reload.
    if (reloadFromOtherThread.exchange (false))
    {
        loadSessions (false);
        if (! sessions.isEmpty() && ! hasDefaultSession())
            loadSessions (true);
    }
}

void SamplePack::sessionsChanged (int operation, juce::int64 rowId)
{
    // SQLite reports 9 for a delete, 18 for an insert and 23 for an update. An insert or update
    // reloads the list whichever pack it concerns, but chooses no default.
    constexpr int deleteOperation = 9;
    if (operation != deleteOperation)
    {
        if (operation == 18 || operation == 23)
            loadSessions (false);
        return;
    }

    // This has to look at the list as it was before the reload, since a fresh one no longer holds
    // the deleted row.
    bool mine = false;
    for (auto* session : sessions)
        mine = mine || session->getId() == rowId;
    if (! mine)
        return; // another pack's session: this pack's default stays as it is

    loadSessions (false);
    if (! hasDefaultSession())
        loadSessions (true);
}

// Names ---------------------------------------------------------------------------------------

juce::String SamplePack::removeSizeSuffix (const juce::String& packName)
{
    // Sizes from 1x1 to 10x10 are known: "Kit 8x4" becomes "Kit", "Kit 12x4" stays. The leading
    // space keeps " 1x4" from matching the end of "Kit 11x4".
    auto result = packName;
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b)
        {
            const auto suffix = " " + juce::String (a) + "x" + juce::String (b);
            if (result.endsWith (suffix))
            {
                result = result.replace (suffix, {});
                break;
            }
        }
    return result;
}

// Artwork -------------------------------------------------------------------------------------

juce::File SamplePack::getArtworkFile (bool thumbnail) const
{
    const auto folder = getSampleArtworkFolder();
    const auto file = ArtworkFiles::getFile (folder, artworkId, thumbnail);
    if (file.existsAsFile())
        return file;
    // Serves both sizes and is returned unchecked, so callers must cope with a missing file.
    return folder.getChildFile ("_thumb.png");
}

void SamplePack::setArtwork (const juce::File& imageFile, bool saveLater)
{
    if (! imageFile.existsAsFile())
        return;
    // The old files go first because they are found through artworkId, which the next line
    // replaces.
    deleteArtworkFiles();
    setArtworkId (createArtworkFiles (imageFile), saveLater);
}

juce::String SamplePack::createArtworkFiles (const juce::File& imageFile)
{
    return ArtworkFiles::createFromFile (getSampleArtworkFolder(), imageFile, ArtworkFiles::hexStem (imageFile));
}

void SamplePack::deleteArtworkFiles()
{
    ArtworkFiles::deleteFiles (getSampleArtworkFolder(), artworkId);
}

// Persistence ---------------------------------------------------------------------------------

juce::NamedValueSet SamplePack::toValues() const
{
    juce::NamedValueSet values;
    values.set ("name", name);
    // The column holds whole seconds and loadFromItem multiplies them back: 1500 ms is stored as 1
    // and returns as 1000 ms.
    values.set ("dateAdded", dateAdded.toMilliseconds() / 1000);
    values.set ("shortDescription", shortDescription);
    values.set ("longDescription", longDescription);
    // -1 is the in-memory mark for no author, so it is left out rather than stored.
    if (authorId != -1)
        values.set ("authorId", authorId);
    values.set ("copyright", copyright);
    values.set ("aboutUrl", aboutUrl);
    values.set ("authorUrl", authorUrl);
    values.set ("videoPreviewUrl", videoPreviewUrl);
    values.set ("audioPreviewUrl", audioPreviewUrl);
    values.set ("version", version);
    values.set ("keyId", keyId);
    values.set ("bpm", bpm);
    values.set ("quantize", quantize);
    values.set ("isUser", user ? 1 : 0);
    values.set ("artworkId", artworkId);
    values.set ("productId", productId);
    values.set ("resetFile", resetFile);
    values.set ("drumQuantize", drumQuantize);
    return values;
}

bool SamplePack::save()
{
    return updateRow (toValues());
}

void SamplePack::loadFromItem()
{
    auto item = getItem();
    if (item == nullptr)
        return;

    const auto v = item->getValues();
    // The fields are assigned directly, not through the setters, so that loading does not count as
    // a change.
    name = textOf (v, "name");
    dateAdded = juce::Time (int64Of (v, "dateAdded") * 1000);
    shortDescription = textOf (v, "shortDescription");
    longDescription = textOf (v, "longDescription");
    authorId = int64Of (v, "authorId", -1);
    copyright = textOf (v, "copyright");
    aboutUrl = textOf (v, "aboutUrl");
    authorUrl = textOf (v, "authorUrl");
    videoPreviewUrl = textOf (v, "videoPreviewUrl");
    audioPreviewUrl = textOf (v, "audioPreviewUrl");
    version = realOf (v, "version");
    keyId = int64Of (v, "keyId", -1);
    bpm = realOf (v, "bpm");
    quantize = realOf (v, "quantize");
    user = int64Of (v, "isUser") == 1;
    artworkId = textOf (v, "artworkId");
    productId = textOf (v, "productId");
    resetFile = textOf (v, "resetFile");
    // The legacy fields are read here but not written by toValues, and the create statement has no
    // columns for them.
    legacyRowCount = realOf (v, "rowCount");
    legacyColumnCount = realOf (v, "columnCount");
    legacyEffectId = int64Of (v, "effectId", -1);
    legacyEffectXParam = realOf (v, "effectXParam");
    legacyEffectYParam = realOf (v, "effectYParam");
    legacyEffectLockParam = int64Of (v, "effectLockParam") == 1;
    drumQuantize = realOf (v, "drumQuantize");
}

juce::int64 SamplePack::duplicate (const juce::NamedValueSet& overrides)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return -1;

    auto values = toValues();
    for (const auto& entry : overrides)
        values.set (entry.name, entry.value);
    // Set after the overrides, which therefore cannot replace the date or the artwork id. The
    // table wants unique names, so the caller has to override name or the insert fails and -1 is
    // returned.
    values.set ("dateAdded", juce::Time::currentTimeMillis() / 1000);
    values.set ("artworkId", createArtworkFiles (getArtworkFile (false)));

    const auto newId = database->insertOrFail (tableName, values);
    if (newId == -1)
        return -1;

    // Walks database items, not the sessions member, because the notification of each inserted row
    // can rebuild that list.
    for (auto* sessionItem : database->getSampleSessionsOfPack (getId()))
        SampleSession (sessionItem).duplicate ({ { "samplePackId", newId } });
    return newId;
}

void SamplePack::removeWithChildren (bool purgeTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return;

    for (auto* sessionItem : database->getSampleSessionsOfPack (getId()))
        SampleSession (sessionItem).removeWithChildren (purgeTracks, deleteTrackFiles);

    // Artwork id and paths are copied while the pack still has its row; the files go only after
    // the row was removed.
    const auto artwork = artworkId;
    const auto files = getResetFiles();
    // The qualified call is needed: plain remove() is overridden here and would call this method
    // again without end.
    CollectionGenericElement::remove();
    deleteFilesOfRemovedPack (artwork, files);
}

void SamplePack::deleteFilesOfRemovedPack (const juce::String& artworkId, const juce::StringArray& resetFiles)
{
    ArtworkFiles::deleteFiles (getSampleArtworkFolder(), artworkId);

    const auto samplesFolder = getSamplesFolder();
    for (const auto& path : resetFiles)
    {
        // A juce::File made from a relative path would resolve against the working directory, so
        // such entries are skipped.
        if (! juce::File::isAbsolutePath (path))
            continue;
        const juce::File file (path);
        if (OwnedFiles::deleteFile (file, samplesFolder))
            OwnedFiles::deleteFolderIfEmpty (file.getParentDirectory(), samplesFolder);
    }
}

juce::NamedValueSet SamplePack::getLegacyValues() const
{
    auto* collection = Collection::getInstance();
    // %g keeps six significant digits and drops trailing zeros: 2.0 becomes "2", 1.25 stays
    // "1.25".
    char versionText[32];
    std::snprintf (versionText, sizeof (versionText), "%g", version);

    // A pack without artwork exports the fallback file; if that is missing too, the block stays
    // empty and so does "image".
    juce::MemoryBlock image;
    getArtworkFile (false).loadFileAsData (image);

    juce::NamedValueSet values;
    values.set ("name", name);
    values.set ("short_description", shortDescription);
    values.set ("long_description", longDescription);
    values.set ("author", collection->getAuthorName ((int) authorId));
    values.set ("copyright", copyright);
    values.set ("about_this_bank_url", aboutUrl);
    values.set ("author_url", authorUrl);
    values.set ("video_preview_url", videoPreviewUrl);
    values.set ("audio_preview_url", audioPreviewUrl);
    values.set ("version", juce::String (versionText));
    values.set ("key", collection->getSampleKeyName ((int) keyId));
    values.set ("bpm", bpm);
    values.set ("quantize", quantize);
    values.set ("user", user ? 1 : 0);
    values.set ("productId", productId);
    // Standard Base64, as the pack format says (the toolkit's own "<size>.<chars>" form is read too).
    values.set ("image", image.isEmpty() ? juce::String() : juce::Base64::toBase64 (image.getData(), image.getSize()));
    values.set ("drumQuantize", drumQuantize);
    return values;
}

juce::String SamplePack::getCreateStatement()
{
    // The defaults serve inserts that leave a column out. toValues supplies all columns but id
    // and, at -1, authorId, so a new column belongs there, in loadFromItem and in
    // getUpgradeStatements as well.
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE,"
           "dateAdded integer(4) not null default (strftime('%s','now')),shortDescription text,longDescription text,"
           "authorId integer DEFAULT(0),copyright text,aboutUrl text,authorUrl text,videoPreviewUrl text,audioPreviewUrl text,"
           "version double,keyId integer DEFAULT(0),bpm double DEFAULT(120),quantize double DEFAULT(4),isUser integer,"
           "artworkId text,productId text,resetFile text,drumQuantize double DEFAULT(0.125),"
           "FOREIGN KEY (authorId) REFERENCES authors (id),FOREIGN KEY (keyId) REFERENCES sampleKey (id));";
}

juce::StringArray SamplePack::getUpgradeStatements (int oldVersion)
{
    // Existing rows then read 0.125 in the added column, the same default as in a new table.
    if (oldVersion < 10)
        return { "ALTER TABLE " + tableName + " ADD drumQuantize double DEFAULT(0.125)" };
    return {};
}

} // namespace samples
