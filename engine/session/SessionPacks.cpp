// The session's packs: loading a pack of the library into the grid, following changes of its rows,
// creating an empty user pack and placing dropped files in the grid.
#include "engine/session/Session.h"

#include "base/vice/JsonFromOutside.h"
#include "samples/Collection.h"
#include "samples/DBInfo.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SampleSession.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace marlowfen_engine
{

namespace session_packs
{
/** The library, through the collection: only where no row change is being told (the entry points). */
samples::Database* library()
{
    auto* collection = samples::Collection::getInstance();
    return collection != nullptr ? collection->getDatabase() : nullptr;
}

/** The library of a loaded row. Row changes arrive with the library's lock held, so what they start
    never takes the collection's instance lock (held, in turn, while the library closes). */
samples::Database* databaseOf (const samples::CollectionGenericElement* row)
{
    // A null row and a row without an item both give null, so callers can pass an empty grid,
    // session or pack and check just the result.
    auto item = row != nullptr ? row->getItem() : nullptr;
    return item != nullptr ? &item->getDatabase() : nullptr;
}

/** A stored grid count (a real) as cells in use: truncated, within 0..N; NaN and negatives give 0. */
int cellCount (double stored, int gridSize)
{
    // Written as a negated comparison because each comparison with NaN is false, so NaN ends up
    // here along with negatives and values below 1.
    if (! (stored >= 1.0))
        return 0;

    // The upper limit is tested while the value is still a double; converting a huge one to int
    // first would be undefined. With a grid of 8, 3.9 gives 3, 8.0 gives 8 and 1e12 gives 8.
    return stored >= (double) gridSize ? gridSize : (int) stored;
}

/** The settings a mixer channel takes from its column row; the defaults are those of an empty row. */
struct ColumnSettings
{
    double level = 1.0, filter = 0.5, bass = 0.5, mid = 0.5, treble = 0.5;
    bool mute = false, solo = false;
    int colour = -1;

    static ColumnSettings of (const samples::SamplePackColumn& row)
    {
        // The list fills the fields in the order they are declared. Most are doubles, so
        // reordering the fields without this list would compile and quietly swap, say, bass and
        // treble.
        return { row.getLevel(), row.getFilter(), row.getEqBass(), row.getEqMid(), row.getEqTreb(), row.isMute(),
                 row.isSolo(), row.getColorId() };
    }

    void applyTo (MixerChannel& channel) const
    {
        channel.setVolume (level);
        channel.setBiFilter (filter);
        channel.setEqBass (bass);
        channel.setEqMid (mid);
        channel.setEqTreb (treble);
        channel.setMute (mute);
        channel.setSolo (solo);
        channel.setColorId (colour);
    }
};

/** User packs are told apart from store packs by this prefix of their product id. */
const char* const userPackPrefix = "app.calderwave.user.";

juce::String makeUserProductId (samples::Database& database, const juce::String& packName)
{
    // The UUID keeps two packs of the same user and name apart; makeUniqueValue then checks the
    // whole id against the productId column.
    const auto id = userPackPrefix + juce::SystemStats::getLogonName() + "." + packName + "."
                    + juce::Uuid().toDashedString();
    return database.makeUniqueValue (samples::SamplePack::tableName, "productId", id);
}

/** Every file of the dropped paths, a folder's files (all of its tree) in name order. */
juce::Array<juce::File> filesOf (const juce::StringArray& paths)
{
    juce::Array<juce::File> files;

    for (const auto& path : paths)
    {
        // A juce::File must be built from an absolute path, so relative ones are skipped.
        if (! juce::File::isAbsolutePath (path))
            continue;

        const juce::File file (path);

        if (file.isDirectory())
        {
            auto inside = file.findChildFiles (juce::File::findFiles, true, "*");
            // The order in which a folder is scanned is not guaranteed, and the order here decides
            // which cell each file gets. Just the folder's own files are sorted; the dropped paths
            // keep their order.
            inside.sort();
            files.addArray (inside);
        }
        else
        {
            files.add (file);
        }
    }

    return files;
}
} // namespace session_packs

void Session::handleAsyncUpdate()
{
    // Loads the startup pack from the message loop instead of from the code that asked for it.
    // closePack cancels this call if it is still waiting.
    loadSamplePackById (startupPackId);
}

void Session::loadSamplePackById (juce::int64 packId)
{
    auto* database = session_packs::library();

    if (database == nullptr)
        return;

    if (auto row = database->getSamplePack (packId))
    {
        setSamplePack (row, false);
        // setSamplePack returns early, without publishing, when the pack is already loaded, so the
        // id is published here as well. An id with no row changes and publishes nothing.
        publishState (packIdCommand, control::ControlValue::integer ((int) getSamplePackId()));
    }
}

void Session::loadSamplePackByProductId (const juce::String& productId)
{
    auto* database = session_packs::library();

    if (database == nullptr)
        return;

    const auto rows = database->getItems (samples::SamplePack::tableName, { { "productId", productId } });

    if (! rows.isEmpty())
        setSamplePack (rows.getFirst(), false);

    // Published whether or not the product was found, so after an unknown id the control shows the
    // pack that is really loaded.
    if (samplePack != nullptr)
        publishString (packProductIdCommand, samplePack->getProductId());
}

// The central way to load a pack, also used to reload the current one after its rows change. The
// row is taken by value on purpose: callers may pass the row of samplePack itself, and samplePack
// is emptied below before the row is used again.
void Session::setSamplePack (samples::Database::ItemPtr row, bool force)
{
    if (row == nullptr || row->getTable() != samples::SamplePack::tableName)
        return;

    if (samplePack != nullptr && samplePack->getId() == row->getId())
    {
        // The same pack is loaded again if its default session is another one by now, or if force
        // is set, which elementChanged uses when the grids have changed under an unchanged
        // session.
        if (sampleSession != nullptr && sampleSession->getId() == samplePack->getDefaultSessionId() && ! force)
            return;
    }
    else
    {
        // Another pack: nothing of the old one may keep sounding while the new one loads.
        resetMixer (true, true);
    }

    // Old rows go before new ones come. The grids are passed without a listener, while pack and
    // session get this one; elementChanged and elementDeleted accordingly deal with those two.
    packRows.empty (mainGrid, nullptr);
    packRows.empty (drumGrid, nullptr);
    packRows.empty (samplePack, this);
    packRows.empty (sampleSession, this);
    packRows.replace (samplePack, std::make_unique<samples::SamplePack> (row), this);

    // The order matters from here on: the session is found through the pack, the grids through the
    // session, and loadPads drops pads outside the row and column counts that applyGridSize sets.
    loadDefaultSession();
    loadGridsOfSession();
    applyGridSize();
    samplePackBpm = samplePack->getBpm();
    followPackTempo();
    publishPackTexts();
    publishState (packIdCommand, control::ControlValue::integer ((int) samplePack->getId()));
    publishPackQuantize();
    loadPads (true);
    // applyGridSize has already applied these, but loadPads (true) has since put the mixer back to
    // its defaults and unbound the channels, so they are applied once more.
    applyColumnSettings();
    // Slot 0 is the master's and is bound to the pack row; the columns use the slots from 1 up.
    if (auto* master = getFxSlot (0))
        master->bindToRecord (row);

    if (dbInfo != nullptr)
        dbInfo->setLastLoadedPackId (samplePack->getId(), true);

    setProcessorGridSize();

    // exchange reads and clears the flag in one step, so the light show starts once, on the first
    // load that gets this far. A refused row leaves the flag set for the next pack.
    if (firstPackLoad.exchange (false))
        startRandomAnimation();
}

void Session::loadDefaultSession()
{
    auto* database = session_packs::databaseOf (samplePack.get());
    const auto id = samplePack != nullptr ? samplePack->getDefaultSessionId() : -1;
    auto item = id != -1 && database != nullptr ? database->getItem (samples::SampleSession::tableName, id) : nullptr;
    // A pack without a default session, or with an id that finds no row, leaves sampleSession
    // empty; applyGridSize then clears the size.
    packRows.replace (sampleSession, item != nullptr ? std::make_unique<samples::SampleSession> (item) : nullptr, this);
}

void Session::loadGridsOfSession()
{
    // Emptied first, so each early return below leaves no grid of the previous session behind.
    packRows.empty (mainGrid, nullptr);
    packRows.empty (drumGrid, nullptr);
    auto* database = session_packs::databaseOf (sampleSession.get());

    if (database == nullptr)
        return;

    const auto rows = database->getSampleGridsOfSession (sampleSession->getId());

    // More grids than a main and a drumming one is a damaged session: none is loaded.
    if (rows.size() > 2)
        return;

    for (auto& item : rows)
    {
        auto grid = std::make_unique<samples::SampleGrid> (item);

        // Type 0 is the main grid and type 1 the drumming grid; a row of another type is dropped.
        // Of two rows with the same type, the later one replaces the earlier.
        if (grid->getGridType() == 0)
            packRows.replace (mainGrid, std::move (grid), nullptr);
        else if (grid->getGridType() == 1)
            packRows.replace (drumGrid, std::move (grid), nullptr);
    }
}

// Takes the size from the session row, or clears it when the pack or session is missing. The
// listeners are told last, when the counts, the processor and the published states already agree.
void Session::applyGridSize()
{
    if (samplePack != nullptr && sampleSession != nullptr)
    {
        rowCount = session_packs::cellCount (sampleSession->getRowCount(), gridSize);
        columnCount = session_packs::cellCount (sampleSession->getColumnCount(), gridSize);
        applyColumnSettings();
    }
    else
    {
        clearLoadedGridSize();
    }

    setProcessorGridSize();
    publishState (columnCountCommand, control::ControlValue::integer (columnCount));
    publishState (rowCountCommand, control::ControlValue::integer (rowCount));
    publishState (gridSizeCommand, control::ControlValue::integer (getLoadedGridSize()));
    notifyGridSizeChanged (columnCount, rowCount);
}

void Session::setProcessorGridSize()
{
    // The processor takes the size as a share of its own columns, which are doubled with drumming.
    // With a gridSize of 8 and 4 columns in use, that is 4 / 16 = 0.25 with drumming and 4 / 8 =
    // 0.5 without. Rows are not doubled, so they are divided by gridSize in both cases.
    const int columnsInProcessor = options.features.isEnabled ("Drumming") ? 2 * gridSize : gridSize;
    audioProcessor->setSessionParameter (SessionAudioProcessor::activeColumns, (float) columnCount / (float) columnsInProcessor, true);
    audioProcessor->setSessionParameter (SessionAudioProcessor::activePadsPerColumn, (float) rowCount / (float) gridSize, true);
    if (drummingGrid != nullptr)
        drummingGrid->setActiveSize (columnCount, rowCount);
}

void Session::applyColumnSettings()
{
    auto* database = session_packs::databaseOf (sampleSession.get());

    // The database comes from the session row, so a null one also covers a missing session, and
    // the loop can use sampleSession without a check of its own.
    if (samplePack == nullptr || database == nullptr)
        return;

    for (auto& item : database->getSamplePackColumnsOfSession (sampleSession->getId()))
    {
        const samples::SamplePackColumn row (item);

        // A column row whose number has no mixer channel is passed over.
        if (auto* channel = getMixerChannel (row.getColumnNo()))
        {
            session_packs::ColumnSettings::of (row).applyTo (*channel);
            channel->bindColumnRow (item);
        }

        // Shifted by one because slot 0 belongs to the master: column 0 uses slot 1.
        if (auto* slot = getFxSlot (row.getColumnNo() + 1))
            slot->bindToRecord (item);
    }
}

void Session::resetMixer (bool clearPads, bool clearDrumPads)
{
    for (auto& channel : mixerChannels)
    {
        // Unbound before the defaults are applied, so these reach a channel that no longer holds
        // the old pack's column row.
        channel->bindColumnRow (nullptr);
        session_packs::ColumnSettings().applyTo (*channel);
    }

    // Starts at 1 to leave the master slot alone; setSamplePack rebinds that one to the new pack
    // row.
    for (size_t i = 1; i < fxSlots.size(); ++i)
        fxSlots[i]->releaseColumnRecord();

    if (clearPads)
        for (auto& pad : pads)
            pad->clear (false);

    if (clearDrumPads && drummingGrid != nullptr)
        for (int i = 0; i < drummingGrid->getNumPads(); ++i)
            drummingGrid->getPad (i)->clear (false);
}

// Attaches the stored pads of both grids to the pads of the session. It relies on rowCount and
// columnCount being up to date, so applyGridSize has to run first.
void Session::loadPads (bool clearFirst)
{
    if (clearFirst)
        resetMixer (true, true);

    for (auto* grid : { mainGrid.get(), drumGrid.get() })
    {
        auto* database = session_packs::databaseOf (grid);

        // Also covers a grid that is not loaded, for which databaseOf gives null.
        if (database == nullptr)
            continue;

        // Stored drumming columns count from 0 like the main ones, so they are shifted past the
        // main grid: with a gridSize of 8, stored column 2 becomes column 10.
        const int firstColumn = grid == drumGrid.get() ? gridSize : 0;

        for (auto& item : database->getSamplePadsOfGrid (grid->getId()))
        {
            const auto place = item->getValues();
            const int column = (int) place["columnNo"], row = (int) place["rowNo"];

            // Tested before the shift, against the size in use. Pads stored outside it, for
            // example after the session was made smaller, stay in the library and are just not
            // attached.
            if (! juce::isPositiveAndBelow (column, columnCount.load()) || ! juce::isPositiveAndBelow (row, rowCount.load()))
                continue;

            if (auto* pad = getPad (column + firstColumn, row))
                pad->attachRow (item, false, false);
        }
    }
}

void Session::publishPackTexts()
{
    // With no pack each text is published as empty, which is how elementDeleted clears the old
    // name and artwork.
    const bool loaded = samplePack != nullptr;
    publishString (packNameCommand, loaded ? samplePack->getName() : juce::String());
    publishString (packArtworkThumbCommand, loaded ? samplePack->getArtworkFile (true).getFullPathName() : juce::String());
    publishString (packArtworkCommand, loaded ? samplePack->getArtworkFile (false).getFullPathName() : juce::String());
}

void Session::publishPackQuantize()
{
    const bool loaded = samplePack != nullptr;
    // Without a pack the pads get the 4 beat default, while the two states below are published as
    // 0.
    packQuantizeForPads.store (getSamplePackQuantize());
    publishState (quantizeValueCommand, control::ControlValue::real (loaded ? samplePack->getQuantize() : 0.0));
    publishState (drumQuantizeValueCommand, control::ControlValue::real (loaded ? samplePack->getDrumQuantize() : 0.0));
    // Sequences that follow the pack's drum quantise replay on its new value.
    forEachPad ([] (Pad& pad) { pad.packDrumQuantizeChanged(); });
}

// Leaves the tempo alone while Link is on, because Link shares one tempo among its peers and a
// newly loaded pack would change it for them all.
void Session::followPackTempo()
{
    // A pack without a tempo (0) leaves the clock alone rather than dragging it to the lowest tempo.
    if (samplePack == nullptr || ! (samplePack->getBpm() > 0.0) || audioProcessor->isLinkEnabled())
        return;

    beatDeviceController->setBpm (samplePack->getBpm());
}

juce::String Session::getPublishedString (std::uint16_t commandId) const
{
    const auto found = stringStates.find (commandId);
    // A command that has had no text published yet reads as empty.
    return found == stringStates.end() ? juce::String() : found->second;
}

juce::int64 Session::getSamplePackId() const
{
    return samplePack != nullptr ? samplePack->getId() : noPack;
}

juce::int64 Session::getSampleSessionId() const
{
    return sampleSession != nullptr ? sampleSession->getId() : -1;
}

juce::int64 Session::getMainGridId() const
{
    return mainGrid != nullptr ? mainGrid->getId() : -1;
}

juce::int64 Session::getDrumGridId() const
{
    return drumGrid != nullptr ? drumGrid->getId() : -1;
}

void Session::elementChanged (samples::CollectionGenericElement* element)
{
    if (element == nullptr)
        return;

    // Rows are matched by address, so a notice for a row that has since been replaced falls
    // through and does nothing.
    if (element == samplePack.get())
    {
        publishPackTexts();
        publishPackQuantize();
        followPackTempo();
        // Held here because setSamplePack empties samplePack, the object this row is taken from.
        auto packRow = samplePack->getItem();

        if (sampleSession == nullptr || sampleSession->getId() != samplePack->getDefaultSessionId())
        {
            // No force is needed: the session differs from the pack's default one, so the early
            // return in setSamplePack does not apply.
            setSamplePack (packRow, false);
            return;
        }

        // Reads and clears the flag together, so one pending request causes at most one reload.
        // Without it, a changed name or tempo ends here and the pads are not touched.
        if (! std::exchange (gridReloadPending, false))
            return;

        auto* database = session_packs::databaseOf (sampleSession.get());
        const auto grids = database != nullptr ? database->getSampleGridsOfSession (sampleSession->getId())
                                               : samples::Database::ItemArray();
        const bool drumming = options.features.isEnabled ("Drumming");
        bool hasMain = false, hasDrums = false;

        for (auto& item : grids)
        {
            const int type = (int) item->getValue ("gridType");
            hasMain = hasMain || type == 0;
            hasDrums = hasDrums || type == 1;
        }

        // Waits until the session has its full set of grids: two with drumming, one main grid
        // without. Force is needed because pack and session are the same as before and
        // setSamplePack would otherwise return at once.
        if (grids.size() == (drumming ? 2 : 1) && (hasMain || (drumming && hasDrums)))
            setSamplePack (packRow, true);

        return;
    }

    if (element == sampleSession.get())
    {
        if (! sampleSession->isDefault() && samplePack != nullptr && samplePack->getDefaultSessionId() != -1)
        {
            // The session has lost its default mark; setSamplePack reloads only if the pack by now
            // names another session as its default.
            setSamplePack (samplePack->getItem(), false);
            return;
        }

        // Compared as cells, not as stored reals, so a change from 4.0 to 4.5 counts as none. This
        // matters because going on would clear each pad.
        if (session_packs::cellCount (sampleSession->getColumnCount(), gridSize) == columnCount
            && session_packs::cellCount (sampleSession->getRowCount(), gridSize) == rowCount)
            return;

        applyGridSize();
        loadPads (true);
    }
}

void Session::elementDeleted (samples::CollectionGenericElement* element)
{
    if (element == nullptr)
        return;

    if (element == samplePack.get())
    {
        // The pads are cleared while the pack is still held, before its row is let go.
        resetMixer (true, true);
        packRows.empty (samplePack, this);
        publishPackTexts();
        publishString (packProductIdCommand, {});
        publishPackQuantize();
    }
    else if (element == sampleSession.get())
    {
        packRows.empty (sampleSession, this);
        // The grids belong to the deleted session, so they are dropped with it.
        packRows.empty (mainGrid, nullptr);
        packRows.empty (drumGrid, nullptr);
        resetMixer (true, true);
    }
    else
    {
        return;
    }

    // In both cases the pack or the session is now empty, so this clears the loaded size,
    // publishes it and tells the listeners.
    applyGridSize();
}

// Writes a whole empty pack to the library, from the pack row down to its grids, then loads it.
// Returns the new id, or noPack if there is no library, the text is not a JSON object or the pack
// row cannot be inserted.
juce::int64 Session::newSamplePack (const juce::String& json)
{
    auto* collection = samples::Collection::getInstance();
    auto* database = collection != nullptr ? collection->getDatabase() : nullptr;
    const auto description = vice::JsonFromOutside::parse (json).value_or (juce::var());

    // An object only (a JSON array also counts as an object to juce::var).
    if (database == nullptr || description.getDynamicObject() == nullptr)
        return noPack;

    // The sizes come from a skin: kept within the grid.
    const int columns = juce::jlimit (1, gridSize, (int) description.getProperty ("columnCount", gridSize));
    // A missing value means the full grid. With a gridSize of 8, 20 becomes 8 and 0 becomes 1, so
    // a new pack has at least one cell.
    const int rows = juce::jlimit (1, gridSize, (int) description.getProperty ("rowCount", gridSize));
    auto name = description.getProperty ("name", {}).toString().trim();
    // A blank name, or one of spaces alone, becomes the translated default. The result is made
    // unique before it goes into the row and the product id.
    name = database->makeUniqueName (samples::SamplePack::tableName, name.isEmpty() ? TRANS ("New Pack") : name);

    const auto packId = database->insertOrFail (samples::SamplePack::tableName,
                                                { { "name", name },
                                                  { "authorId", collection->getAuthorId (juce::SystemStats::getLogonName()) },
                                                  { "version", 1 },
                                                  { "isUser", true },
                                                  { "productId", session_packs::makeUserProductId (*database, name) } });

    if (packId == -1)
        return noPack;

    const auto sessionId = database->insertOrFail (samples::SampleSession::tableName,
                                                   { { "samplePackId", packId }, { "isDefault", true },
                                                     { "rowCount", rows }, { "columnCount", columns } });
    const auto effectId = collection->getEffectId ("Infinite Delay");

    // One row for each column in use, numbered from 0 as applyColumnSettings reads them, each
    // starting with the same effect.
    for (int column = 0; column < columns; ++column)
        database->insertOrFail (samples::SamplePackColumn::tableName,
                                { { "sampleSessionId", sessionId }, { "columnNo", column }, { "effectId", effectId } });

    database->insertOrFail (samples::SampleGrid::tableName, { { "gridType", 0 }, { "sampleSessionId", sessionId } });

    // The number of grids has to follow the feature, because elementChanged expects two with
    // drumming and one without.
    if (options.features.isEnabled ("Drumming"))
        database->insertOrFail (samples::SampleGrid::tableName, { { "gridType", 1 }, { "sampleSessionId", sessionId } });

    // Comes last because loading reads the session, column and grid rows written above.
    loadSamplePackById (packId);
    return packId;
}

// Imports each dropped file and places it from the given cell onwards. On a grid of 2 by 2 from
// cell (0, 0), files fill column 0 downwards and then column 1; with a modifier held they fill row
// 0 across and then row 1.
void Session::importFilesToGrid (const juce::StringArray& paths, int gridType, int column, int row,
                                 const FileImporter& importFile)
{
    auto* database = session_packs::library();

    if (database == nullptr || ! importFile)
        return;

    // Read once before the loop, so letting go of the key during a long import does not change the
    // direction halfway. Any one of Shift, Ctrl or Alt is enough.
    const bool alongRows = options.isImportModifierHeld ? options.isImportModifierHeld()
                                                        : juce::ModifierKeys::getCurrentModifiersRealtime().testFlags (
                                                              juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                                              | juce::ModifierKeys::altModifier);

    for (const auto& file : session_packs::filesOf (paths))
    {
        const auto trackId = importFile (file);

        // A failed import uses up no cell; the next file takes the place.
        if (trackId < 0)
            continue;

        // Past the last cell the file stays in the library and is placed nowhere.
        if (column >= columnCount || row >= rowCount || column < 0 || row < 0)
            continue;

        if (auto* pad = getGridPad (gridType, column, row))
            pad->attachRow (database->getSampleTrack (trackId), false, true);

        if (alongRows)
        {
            // Past the last column the run goes on at column 0 of the next row, not at the column
            // where the drop began; the other direction wraps to row 0 in the same way.
            if (++column >= columnCount)
            {
                column = 0;
                ++row;
            }
        }
        else if (++row >= rowCount)
        {
            row = 0;
            ++column;
        }
    }
}

void Session::closePack()
{
    // A startup load still waiting would otherwise bring a pack back after it was closed here.
    cancelPendingUpdate();
    packRows.empty (mainGrid, nullptr);
    packRows.empty (drumGrid, nullptr);
    packRows.empty (samplePack, this);
    packRows.empty (sampleSession, this);
    // Comes after all four rows have been emptied through packRows, so none of them is still in
    // use by the session.
    packRows.release();
}

} // namespace marlowfen_engine
