/*
 * Keeps one row of the sampleSessions table in memory and manages the grids and columns that hang
 * on it. Loading and saving run through loadFromValues and toValues, which must agree on their
 * keys and on when the video columns are present. Copying inserts the session first, because its
 * children need the new id, while deleting takes the grids first and the session's row after them.
 * Values needed after a row is written or removed are copied into locals beforehand.
 */
#include "samples/SampleSession.h"

#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/LookupTables.h"
#include "samples/OwnedFiles.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePackColumn.h"

namespace samples
{

const juce::String SampleSession::tableName ("sampleSessions");

SampleSession::SampleSession (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    // Runs after the fields have their initial values, with this class's overrides in force.
    attach();
}

SampleSession::~SampleSession()
{
    detach();
}

void SampleSession::setSamplePackId (juce::int64 v, bool s) { assign (samplePackId, v, s); }
void SampleSession::setIsDefault (bool v, bool s) { assign (defaultSession, v, s); }
void SampleSession::setRowCount (double v, bool s) { assignReal (rowCount, v, s); }
void SampleSession::setColumnCount (double v, bool s) { assignReal (columnCount, v, s); }
void SampleSession::setEffectId (juce::int64 v, bool s) { assign (effectId, v, s); }
void SampleSession::setEffectXParam (double v, bool s) { assignReal (effectXParam, v, s); }
void SampleSession::setEffectYParam (double v, bool s) { assignReal (effectYParam, v, s); }
void SampleSession::setEffectLockParam (bool v, bool s) { assign (effectLockParam, v, s); }
void SampleSession::setVideoEffectName (const juce::String& v, bool s) { assign (videoEffectName, v, s); }
void SampleSession::setVideoEffectLockParam (bool v, bool s) { assign (videoEffectLockParam, v, s); }
void SampleSession::setVideoEffectXParam (double v, bool s) { assignReal (videoEffectXParam, v, s); }
void SampleSession::setVideoEffectYParam (double v, bool s) { assignReal (videoEffectYParam, v, s); }
void SampleSession::setResetFile (const juce::String& v, bool s) { assign (resetFile, v, s); }

juce::NamedValueSet SampleSession::toValues() const
{
    // rowCount and columnCount are doubles here but integer columns in the table; SQLite stores a
    // whole value such as 4.0 as the integer 4.
    juce::NamedValueSet values;
    values.set ("samplePackId", samplePackId);
    values.set ("isDefault", defaultSession ? 1 : 0);
    values.set ("rowCount", rowCount);
    values.set ("columnCount", columnCount);
    // -1 stands for no effect and names no row in effects, so the key is left out; loadFromValues
    // gives -1 again when it is absent.
    if (effectId >= 0)
        values.set ("effectId", effectId);
    values.set ("effectXParam", effectXParam);
    values.set ("effectYParam", effectYParam);
    values.set ("effectLockParam", effectLockParam ? 1 : 0);
    values.set ("resetFile", resetFile);
    // The video columns exist only in tables created for the video product; elsewhere, SQL that
    // names them would fail.
    if (getEnvironment().videoProduct)
    {
        values.set ("videoEffectName", videoEffectName);
        values.set ("videoEffectLockParam", videoEffectLockParam ? 1 : 0);
        values.set ("videoEffectXParam", videoEffectXParam);
        values.set ("videoEffectYParam", videoEffectYParam);
    }
    return values;
}

void SampleSession::loadFromValues (const juce::NamedValueSet& v, bool saveLater)
{
    samplePackId = int64Of (v, "samplePackId");
    // Only a stored 1 counts as true; any other number reads as false.
    defaultSession = int64Of (v, "isDefault") == 1;
    rowCount = realOf (v, "rowCount");
    columnCount = realOf (v, "columnCount");
    effectId = int64Of (v, "effectId", -1);
    effectXParam = realOf (v, "effectXParam");
    effectYParam = realOf (v, "effectYParam");
    effectLockParam = int64Of (v, "effectLockParam") == 1;
    resetFile = textOf (v, "resetFile");
    // Without the video product these fields keep the values they had.
    if (getEnvironment().videoProduct)
    {
        videoEffectName = textOf (v, "videoEffectName");
        videoEffectLockParam = int64Of (v, "videoEffectLockParam") == 1;
        videoEffectXParam = realOf (v, "videoEffectXParam");
        videoEffectYParam = realOf (v, "videoEffectYParam");
    }
    changed (saveLater);
}

void SampleSession::loadFromItem()
{
    if (auto item = getItem())
        loadFromValues (item->getValues(), false);
}

bool SampleSession::save()
{
    // Writing the row may make the owning pack delete this object: nothing follows the write.
    return updateRow (toValues());
}

// Copies the session with its grids and columns and returns the new session's id, or -1 when no
// row was inserted. The copy carries the isDefault flag along, so a caller that wants an ordinary
// session has to override it.
juce::int64 SampleSession::duplicate (const juce::NamedValueSet& overrides)
{
    // Both are read before the insert, so nothing below depends on this object's members.
    auto* database = getDatabase();
    const auto sessionId = getId();
    const auto newId = insertCopy (toValues(), overrides);
    if (newId == -1 || database == nullptr)
        return newId;

    // Each child is copied with only its session id replaced. A failed child copy is not reported:
    // the new session's id is returned all the same.
    for (auto* gridItem : database->getSampleGridsOfSession (sessionId))
        SampleGrid (gridItem).duplicate ({ { "sampleSessionId", newId } });
    for (auto* columnItem : database->getSamplePackColumnsOfSession (sessionId))
        SamplePackColumn (columnItem).duplicate ({ { "sampleSessionId", newId } });
    return newId;
}

void SampleSession::removeWithChildren (bool purgeTracks, bool deleteTrackFiles)
{
    // Nothing of this object is touched after the delete: its pack may have dropped it.
    const auto file = removeRowsWithChildren (purgeTracks, deleteTrackFiles);

    // An empty File means there is nothing to delete. The file goes after the row, so the row does
    // not outlive the file it names.
    if (file != juce::File())
        OwnedFiles::deleteFile (file, getSamplesFolder());
}

juce::File SampleSession::removeRowsWithChildren (bool purgeTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return {};

    // The grids are found by this session's id, so they go while the session still has its row.
    // Their pads' tracks and files follow the two flags even though the session's own file is left
    // to the caller.
    for (auto* gridItem : database->getSampleGridsOfSession (getId()))
        SampleGrid (gridItem).removeWithPads (purgeTracks, deleteTrackFiles);

    // Copied before the remove, since the member may no longer exist after it.
    const auto file = resetFile;
    CollectionGenericElement::remove();
    // juce::File expects an absolute path, so a relative or empty text gives the empty File, which
    // callers read as no file.
    return file.isNotEmpty() && juce::File::isAbsolutePath (file) ? juce::File (file) : juce::File();
}

juce::NamedValueSet SampleSession::getLegacyValues() const
{
    juce::NamedValueSet values;
    values.set ("row_number", rowCount);
    values.set ("column_number", columnCount);
    // The older format names the effect instead of giving its id, so the id is looked up and the
    // name then converted.
    values.set ("effect_name", Effect::toLegacyEffectName (Collection::getInstance()->getEffectName (effectId)));
    values.set ("effect_x", effectXParam);
    values.set ("effect_y", effectYParam);
    values.set ("effect_lock", effectLockParam);
    if (getEnvironment().videoProduct)
    {
        values.set ("video_effect_name", videoEffectName);
        values.set ("video_effect_x", videoEffectXParam);
        values.set ("video_effect_y", videoEffectYParam);
        values.set ("video_effect_lock", videoEffectLockParam);
    }
    return values;
}

juce::String SampleSession::getCreateStatementFor (bool videoColumns)
{
    juce::String s ("CREATE TABLE " + tableName + " (");
    // The id has no AUTOINCREMENT, so SQLite may give a deleted session's id to a later one. The
    // text before the video part ends with a comma, as the foreign keys follow in either case.
    s << "id integer PRIMARY KEY NOT NULL,samplePackId integer NOT NULL,isDefault integer DEFAULT(0),"
      << "rowCount integer NOT NULL,columnCount integer NOT NULL,effectId integer DEFAULT(0),"
      << "effectXParam double DEFAULT(0.5),effectYParam double DEFAULT(0.5),effectLockParam integer DEFAULT(0),"
      << "resetFile text,";
    if (videoColumns)
        s << "videoEffectName text,videoEffectLockParam integer DEFAULT(0),videoEffectXParam double DEFAULT(0.5),"
          << "videoEffectYParam double DEFAULT(0.5),";
    s << "FOREIGN KEY (effectId) REFERENCES effects (id),"
      << "FOREIGN KEY (samplePackId) REFERENCES samplePacks (id) ON DELETE CASCADE);";
    return s;
}

// Below version 10 the table is created whole, already with resetFile, so the method returns at
// once: adding the column as well would fail as a duplicate. Versions 10 and 11 get just that
// column, and from 12 on the list is empty.
juce::StringArray SampleSession::getUpgradeStatements (int oldVersion)
{
    if (oldVersion < 10)
        return { getCreateStatement() };
    if (oldVersion < 12)
        return { "ALTER TABLE " + tableName + " ADD resetFile text" };
    return {};
}

} // namespace samples
