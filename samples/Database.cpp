/*
 * Keeps the sample library in one SQLite file: opens and locks it, reads and writes rows by table
 * and column name, and brings older files to the current layout. The constructor opens the file
 * and decides whether it can only be read; the destructor closes it and leaves the mark that
 * spares the next isIntact a page check. The row methods accept table and column names that Schema
 * knows, bind the values, and report failure as -1, null, false or an empty list. Migration runs
 * in one transaction, and the files of merged packs are deleted after its commit.
 */
#include "samples/Database.h"

#include "samples/DatabaseItem.h"
#include "samples/DatabaseView.h"
#include "samples/LibraryEnvironment.h"
#include "samples/OwnedFiles.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePad.h"
#include "samples/SampleSession.h"
#include "samples/SampleTrack.h"
#include "samples/Schema.h"
#include "samples/sqlite_wrapper/Statement.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <string>

namespace samples
{

namespace database_cpp
{
constexpr int busyTimeoutMs = 5000;

/** The merge of old packs looks up the pads and columns of each pack: without these, each look-up
    reads the whole table, and a library of a thousand packs took minutes. They last only while
    the merge runs, so the migrated layout is the one a new library has. */
const juce::StringArray legacyPackIndexes { "CREATE INDEX migratingPadsOfPack ON samplePads (samplePackId, rowNo)",
                                            "CREATE INDEX migratingColumnsOfPack ON samplePackColumns (samplePackId, columnNo)" };
// Run in the same transaction as their creation, before the tables are rebuilt.
const juce::StringArray droppedLegacyPackIndexes { "DROP INDEX migratingPadsOfPack", "DROP INDEX migratingColumnsOfPack" };

// Table and column names become part of the SQL text, where they cannot be bound like values, so
// each has to be one the schema knows. An empty set passes if the table is known.
bool namesAreKnown (const juce::String& table, const juce::NamedValueSet& set)
{
    if (! Schema::isTable (table))
        return false;
    for (const auto& entry : set)
        if (! Schema::isColumn (table, entry.name.toString()))
            return false;
    return true;
}

/** " WHERE (a=? AND b=?)", or empty for no conditions. */
juce::String whereClause (const juce::NamedValueSet& conditions)
{
    // Without conditions the statement covers the whole table: deleteWhere (table, {}) empties it
    // and getItems (table, {}) lists all of it.
    if (conditions.isEmpty())
        return {};
    juce::StringArray parts;
    for (const auto& entry : conditions)
        parts.add (Schema::quoteIdentifier (entry.name.toString()) + "=?");
    return " WHERE (" + parts.joinIntoString (" AND ") + ")";
}

/** Binds a value as the library has always stored it: a void value as the empty text. */
bool bindValue (sqlite_wrapper::Statement& statement, const juce::var& value)
{
    if (value.isVoid() || value.isUndefined())
        return statement.bindTextExactly ({});
    return statement.bindVar (value);
}

// Binds in the order of the set, which is also the order in which the "?" marks were written. The
// statement counts its parameters itself, so a second call carries on where the first stopped;
// update relies on this.
bool bindAll (sqlite_wrapper::Statement& statement, const juce::NamedValueSet& set)
{
    for (const auto& entry : set)
        if (! bindValue (statement, entry.value))
            return false;
    return true;
}

void logProblem (const juce::String& text)
{
    if (auto* logger = juce::Logger::getCurrentLogger())
        logger->writeToLog ("sample library: " + text);
}

/** The file's place and last change as the system keeps them: any write to it, by anyone and by
    any means, moves its change time, which no program can set back. Empty when it cannot be read. */
std::string fileState (const juce::File& f)
{
    struct stat info {};
    if (::stat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    // Device, inode, size, then modification and change time to the nanosecond. The text is only
    // compared for equality, so the nanoseconds need no leading zeros.
    return std::to_string (info.st_dev) + " " + std::to_string (info.st_ino) + " " + std::to_string (info.st_size) + " "
         + std::to_string (info.st_mtim.tv_sec) + "." + std::to_string (info.st_mtim.tv_nsec) + " "
         + std::to_string (info.st_ctim.tv_sec) + "." + std::to_string (info.st_ctim.tv_nsec);
}

/** Left beside the library by a clean close, with the file's state then. */
juce::File cleanCloseMark (const juce::File& library)
{
    // For "library.db" this is "library.db-closed" in the same folder.
    return library.getSiblingFile (library.getFileName() + "-closed");
}

/** Whether the mark says the library was closed cleanly as it is now. */
bool closedCleanlyAsItIs (const juce::File& library)
{
    juce::MemoryBlock mark;
    const auto state = fileState (library);
    // A state that cannot be read never matches, and neither does a missing, shorter or longer
    // mark: in doubt the library gets the full check.
    return ! state.empty() && cleanCloseMark (library).loadFileAsData (mark)
        && mark.getSize() == state.size() && std::memcmp (mark.getData(), state.data(), state.size()) == 0;
}
} // namespace database_cpp

// Any early return leaves the object usable but without a working library, so the owner has to ask
// isOpen and isLocked before relying on it.
Database::Database (const juce::File& f) : file (f)
{
    connection = std::make_unique<sqlite_wrapper::Database> (file);
    if (! connection->open())
        return;

    // Makes SQLite keep its file lock after a transaction ends instead of releasing it. It has to
    // be set before the first access, so that the lock taken below stays for the whole session.
    connection->execute ("PRAGMA locking_mode = EXCLUSIVE");

    // SQLite opens a file it may not write for reading only, and a folder it may not write leaves
    // it without a journal: either way a write would fail. Refuse every write at once, so that the
    // owner can say so instead of losing each edit at its save.
    readOnly = sqlite3_db_readonly (connection->getHandle(), "main") == 1 || ! file.hasWriteAccess()
               || ! file.getParentDirectory().hasWriteAccess();
    // From here SQLite itself refuses statements that would change the file, whichever method they
    // come from.
    if (readOnly)
        connection->execute ("PRAGMA query_only = 1");

    // Hold the file from the start: a second running copy is told "locked" at once. A library
    // that can only be read is held for reading, which still keeps writers out.
    if (! (readOnly ? connection->execute ("SELECT count(*) FROM sqlite_master") : connection->takeExclusiveLock()))
        return;
    // SQLite leaves foreign keys unenforced unless each connection asks for them. migrate switches
    // them off for a while and on again.
    connection->execute ("PRAGMA foreign_keys = ON");
    // Set after the lock attempt, so that a second running copy is refused without this wait;
    // later statements that meet a lock retry for up to five seconds.
    sqlite3_busy_timeout (connection->getHandle(), database_cpp::busyTimeoutMs);
}

// Uses up the mark, so a second call in the same session runs the full check.
bool Database::isIntact()
{
    // Checking every page costs several times the rest of an open. A library closed cleanly and not
    // written since is as it was when its session checked or made it; any other (a copy that ended
    // without closing, a file changed or replaced behind its back) is checked. The mark goes at once:
    // a session that ends without closing leaves none.
    const bool untouched = database_cpp::closedCleanlyAsItIs (file);
    // The mark has been compared by now; deleting it any earlier would force a full check at every
    // open.
    database_cpp::cleanCloseMark (file).deleteFile();
    if (untouched)
        return true;

    // The leading 0 fills the place of the id: the statement's getters hand out columns from the
    // second on, as in readRow.
    sqlite_wrapper::Statement check (*connection, "SELECT 0, * FROM pragma_quick_check");
    if (! connection->prepare (check) || ! check.step() || ! check.hasRow())
        return false;
    // SQLite answers with the single row "ok" or with one row per problem. The first row is enough
    // to decide, and it is the one that gets logged.
    const auto verdict = check.getText();
    if (verdict != "ok")
        database_cpp::logProblem ("damaged: " + verdict);
    return verdict == "ok";
}

Database::~Database()
{
    // The views and the reading connection go before the main connection. The file's state is
    // taken after all of them, because closing may still touch the file.
    views.clear();
    readOnlyConnection.reset();
    connection.reset();

    // Only a library this session opened whole and may write, left without a journal to roll back.
    const auto journal = file.getSiblingFile (file.getFileName() + "-journal");
    if (ready && ! readOnly && ! journal.exists())
    {
        // If the state cannot be read, no mark is written and the next open checks every page.
        const auto state = database_cpp::fileState (file);
        if (! state.empty())
            database_cpp::cleanCloseMark (file).replaceWithData (state.data(), state.size());
    }
}

// Rows ----------------------------------------------------------------------------------------

bool Database::readRow (sqlite_wrapper::Statement& statement, DatabaseItem& item)
{
    // Starts at column 1 because column 0 is the id, which getId64 reads separately. Each getter
    // and skipColumn moves the statement on by one column.
    juce::NamedValueSet values;
    const int columns = statement.getColumnCount();
    for (int column = 1; column < columns; ++column)
    {
        // An expression has no declared type. Its column must still be skipped, or each later
        // value would be stored under the name of the column before it.
        const char* declared = statement.getColumnDeclType();
        const char* name = statement.getColumnName();
        if (declared == nullptr || name == nullptr)
        {
            statement.skipColumn();
            continue;
        }

        // The declared type of the column decides, not the type of the stored value: "INTEGER" and
        // "int" give a 64-bit integer, the three floating-point names a double, and everything
        // else, such as "text", a string.
        const auto type = juce::String (declared).toLowerCase();
        const juce::Identifier key (name);
        if (type.startsWith ("int"))
            values.set (key, statement.getInt64());
        else if (type == "double" || type == "float" || type == "real")
            values.set (key, statement.getDouble());
        else
            values.set (key, statement.getText());
    }
    item.setValues (values);
    return true;
}

// Returns null for an unknown table, a failed statement or an id without a row; an item passed in
// is then left as it was.
Database::ItemPtr Database::getItem (const juce::String& table, juce::int64 id, ItemPtr item)
{
    if (connection == nullptr || ! Schema::isTable (table))
        return nullptr;

    sqlite_wrapper::Statement statement (*connection, "SELECT * from " + Schema::quoteIdentifier (table) + " WHERE id=?");
    if (! connection->prepare (statement) || ! statement.bindInt64 (id) || ! statement.step() || ! statement.hasRow())
        return nullptr;

    // An item passed in is refilled rather than replaced, so those who hold it see the new values.
    if (item == nullptr)
        item = new DatabaseItem (*this, table, id);
    readRow (statement, *item);
    return item;
}

// The order is one column name, ascending, and not free SQL: an unknown column gives an empty
// list. Without it the rows come in whatever order SQLite finds them.
Database::ItemArray Database::getItems (const juce::String& table, const juce::NamedValueSet& conditions,
                                        const juce::String& order)
{
    ItemArray items;
    if (connection == nullptr || ! database_cpp::namesAreKnown (table, conditions))
        return items;

    auto sql = "SELECT * from " + Schema::quoteIdentifier (table) + database_cpp::whereClause (conditions);
    if (order.isNotEmpty())
    {
        if (! Schema::isColumn (table, order))
            return items;
        sql << " ORDER BY " << Schema::quoteIdentifier (order);
    }

    sqlite_wrapper::Statement statement (*connection, sql);
    // A failure looks the same to the caller as a search without matches.
    if (! connection->prepare (statement) || ! database_cpp::bindAll (statement, conditions))
        return items;

    while (statement.step() && statement.hasRow())
    {
        // getId64 takes column 0 of the current row before readRow goes through the others.
        auto* item = new DatabaseItem (*this, table, statement.getId64());
        items.add (item);
        readRow (statement, *item);
    }
    return items;
}

// Returns the id of one matching row, or -1 for no match, no usable condition or a failure. If
// several rows match, which one is found is up to SQLite.
juce::int64 Database::findId (const juce::String& table, const juce::NamedValueSet& conditions)
{
    // A condition whose value is void is dropped rather than compared, while strings are kept even
    // when empty.
    juce::NamedValueSet written;
    for (const auto& entry : conditions)
        if (entry.value.isString() || entry.value.toString().isNotEmpty())
            written.set (entry.name, entry.value);

    // If every condition was dropped, the answer is -1. Searching on with none would match an
    // arbitrary row.
    if (written.isEmpty() || connection == nullptr || ! database_cpp::namesAreKnown (table, written))
        return -1;

    juce::StringArray parts;
    for (const auto& entry : written)
        parts.add (Schema::quoteIdentifier (entry.name.toString()) + "=?");

    sqlite_wrapper::Statement statement (*connection, "SELECT id from " + Schema::quoteIdentifier (table)
                                                          + " WHERE " + parts.joinIntoString (" AND "));
    if (! connection->prepare (statement) || ! database_cpp::bindAll (statement, written)
        || ! statement.step() || ! statement.hasRow())
        return -1;
    return statement.getId64();
}

// The conflict clause goes into the SQL unchecked, so it must be fixed text, as in the four
// methods below.
juce::int64 Database::insert (const juce::String& conflictClause, const juce::String& table, const juce::NamedValueSet& values)
{
    if (connection == nullptr || ! database_cpp::namesAreKnown (table, values))
        return -1;

    // With the values sampleSessionId 7 and gridType 0 for sampleGrids this becomes, names quoted,
    // insert or fail into sampleGrids (sampleSessionId, gridType) values(?, ?); and 7 and 0 are
    // then bound in that order.
    auto sql = conflictClause + " into " + Schema::quoteIdentifier (table) + " ";
    if (values.isEmpty())
    {
        // SQLite does not accept empty brackets for the columns, so a row made of defaults needs
        // its own form.
        sql << "DEFAULT VALUES;";
    }
    else
    {
        juce::StringArray names, marks;
        for (const auto& entry : values)
        {
            names.add (Schema::quoteIdentifier (entry.name.toString()));
            marks.add ("?");
        }
        sql << "(" << names.joinIntoString (", ") << ") values(" << marks.joinIntoString (", ") << ");";
    }

    // Held until the row id has been read: SQLite keeps one last id per connection, and an insert
    // from another thread in between would replace it.
    const juce::ScopedLock sl (connection->getLock());
    sqlite_wrapper::Statement statement (*connection, sql);
    if (! connection->prepare (statement) || ! database_cpp::bindAll (statement, values) || ! statement.step())
        return -1;
    return (juce::int64) sqlite3_last_insert_rowid (connection->getHandle());
}

// For a single row, "fail" and "abort" both refuse a conflicting insert with -1 and leave an open
// transaction open, so the caller decides whether to roll back.
juce::int64 Database::insertOrFail (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or fail", table, values);
}

juce::int64 Database::insertOrAbort (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or abort", table, values);
}

juce::int64 Database::insertOrIgnore (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or ignore", table, values);
}

// SQLite resolves a uniqueness conflict by deleting the old row first. Columns missing from the
// values therefore return to their defaults, and the id changes unless it is among the values.
juce::int64 Database::insertOrReplace (const juce::String& table, const juce::NamedValueSet& values)
{
    return insert ("insert or replace", table, values);
}

// True means that the statement ran, not that a row changed: a condition matching nothing also
// succeeds. mergeLegacyPacks needs this for packs without pads or columns.
bool Database::update (const juce::String& table, const juce::NamedValueSet& values, const juce::NamedValueSet& conditions)
{
    if (connection == nullptr || values.isEmpty() || ! database_cpp::namesAreKnown (table, values)
        || ! database_cpp::namesAreKnown (table, conditions))
        return false;

    juce::StringArray assignments;
    for (const auto& entry : values)
        assignments.add (Schema::quoteIdentifier (entry.name.toString()) + "=?");

    sqlite_wrapper::Statement statement (*connection, "UPDATE " + Schema::quoteIdentifier (table) + " SET "
                                                          + assignments.joinIntoString (", ")
                                                          + database_cpp::whereClause (conditions));
    // The marks of SET come before those of WHERE in the SQL, so the values must be bound before
    // the conditions.
    return connection->prepare (statement) && database_cpp::bindAll (statement, values)
           && database_cpp::bindAll (statement, conditions) && statement.step();
}

// Succeeds as well when no row matches.
bool Database::deleteWhere (const juce::String& table, const juce::NamedValueSet& conditions)
{
    if (connection == nullptr || ! database_cpp::namesAreKnown (table, conditions))
        return false;

    sqlite_wrapper::Statement statement (*connection, "DELETE FROM " + Schema::quoteIdentifier (table)
                                                          + database_cpp::whereClause (conditions));
    return connection->prepare (statement) && database_cpp::bindAll (statement, conditions) && statement.step();
}

juce::String Database::makeUniqueName (const juce::String& table, const juce::String& name)
{
    return makeUniqueValue (table, "name", name);
}

// If "Kick" and "Kick (1)" are taken, the result is "Kick (2)"; a free value comes back unchanged.
// Nothing is reserved, so the row has to be written before the next name is asked for.
juce::String Database::makeUniqueValue (const juce::String& table, const juce::String& column, const juce::String& value)
{
    auto result = value;
    for (int n = 1; findId (table, { { juce::Identifier (column), result } }) != -1; ++n)
        result = value + " (" + juce::String (n) + ")";
    return result;
}

// Values repeat unless groupBy is set, despite the name. Only columns declared as text or char
// give any values; others yield an empty list.
juce::StringArray Database::getDistinctValues (const juce::String& table, const juce::String& column, bool groupBy)
{
    juce::StringArray result;
    if (connection == nullptr || ! Schema::isTable (table) || ! Schema::isColumn (table, column))
        return result;

    const auto qualified = Schema::quoteIdentifier (table) + "." + Schema::quoteIdentifier (column);
    // The id comes first because the getters start at the second column, as in readRow.
    auto sql = "SELECT " + Schema::quoteIdentifier (table) + ".id, " + qualified + " FROM " + Schema::quoteIdentifier (table);
    if (groupBy)
        sql << " GROUP BY " << qualified;

    sqlite_wrapper::Statement statement (*connection, sql);
    if (! connection->prepare (statement))
        return result;

    while (statement.step() && statement.hasRow())
    {
        const auto declared = juce::String (statement.getColumnDeclType()).toLowerCase();
        if (declared == "text" || declared.startsWith ("char"))
            result.add (statement.getText());
    }
    return result;
}

// Typed accessors -----------------------------------------------------------------------------

Database::ItemPtr Database::getSamplePack (juce::int64 id) { return getItem ("samplePacks", id); }
Database::ItemPtr Database::getSamplePad (juce::int64 id) { return getItem ("samplePads", id); }
Database::ItemPtr Database::getSampleTrack (juce::int64 id) { return getItem ("sampleTracks", id); }
Database::ItemPtr Database::getSessionRecording (juce::int64 id) { return getItem ("sessionRecordings", id); }

Database::ItemArray Database::getSamplePackColumnsOfSession (juce::int64 sessionId)
{
    return getItems ("samplePackColumns", { { "sampleSessionId", sessionId } });
}

Database::ItemArray Database::getSamplePadsOfGrid (juce::int64 gridId)
{
    return getItems ("samplePads", { { "sampleGridId", gridId } });
}

Database::ItemArray Database::getSampleGridsOfSession (juce::int64 sessionId)
{
    return getItems ("sampleGrids", { { "sampleSessionId", sessionId } });
}

Database::ItemArray Database::getSampleSessionsOfPack (juce::int64 packId)
{
    return getItems ("sampleSessions", { { "samplePackId", packId } });
}

// Creation and migration ----------------------------------------------------------------------

bool Database::executeAll (const juce::StringArray& statements)
{
    // Stops at the first failure and leaves the earlier statements in effect, so the callers wrap
    // it in a transaction. They also make sure beforehand that there is a connection.
    for (const auto& sql : statements)
    {
        if (sql.trim().isEmpty())
            continue;
        if (! connection->execute (sql))
        {
            database_cpp::logProblem ("failed: " + sql);
            return false;
        }
    }
    return true;
}

// Creates all tables and their default rows, or nothing: a failure on the way rolls back, so no
// half-made library remains.
bool Database::createTables()
{
    if (connection == nullptr || ! connection->isOpen())
        return false;

    if (! beginTransaction (true))
        return false;
    if (executeAll (Schema::getCreateStatements()) && executeAll (Schema::getDefaultRowStatements()))
        return commitTransaction();
    rollbackTransaction();
    return false;
}

bool Database::backUpBeforeMigration()
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d%H%M%S");
    // For "library.db" the copy is named "library.", the local time to the second, then ".db.bak",
    // in the same folder.
    auto name = file.getFileNameWithoutExtension() + "." + stamp + file.getFileExtension() + ".bak";
    auto target = file.getSiblingFile (name);
    // A second copy within the same second gets a free name instead of overwriting the first.
    if (target.exists())
        target = target.getNonexistentSibling (true);
    return OwnedFiles::copyWhole (file, target);
}

// The check lists one row per broken reference, so a step that succeeds without a row means that
// all references hold. migrate calls it before the commit, while the changes can still be rolled
// back.
bool Database::foreignKeysAreClean()
{
    sqlite_wrapper::Statement check (*connection, "PRAGMA foreign_key_check");
    if (! connection->prepare (check) || ! check.step())
        return false;
    if (check.hasRow())
    {
        database_cpp::logProblem ("a migration left rows whose references are missing");
        return false;
    }
    return true;
}

// From version 9 all steps run: copy, upgrade, merge, rebuild, removal of merged packs, reference
// check. From version 10 only the upgrade, the rebuild and the check remain. Every failure after
// the transaction has begun ends in a rollback.
bool Database::migrate (int fromVersion)
{
    // A library that is already current also gives false, so callers have to compare versions
    // before they take false for a failure.
    if (connection == nullptr || ! connection->isOpen() || fromVersion >= getCurrentSchemaVersion())
        return false;

    // The restructuring of old packs cannot be undone by hand: no copy, no migration.
    if (fromVersion < 10 && ! backUpBeforeMigration())
    {
        database_cpp::logProblem ("no copy could be kept before the migration of " + file.getFullPathName());
        return false;
    }

    // Rebuilt tables are copied with foreign keys off (a switch SQLite ignores inside a
    // transaction), then checked as a whole before the commit.
    connection->execute ("PRAGMA foreign_keys = OFF");
    // These lists carry results from one step to the next and must not hold anything from an
    // earlier attempt.
    mergedPackIds.clear();
    artworkOfMergedPacks.clear();
    resetFilesOfMergedPacks.clear();
    if (! beginTransaction (true))
    {
        connection->execute ("PRAGMA foreign_keys = ON");
        return false;
    }

    // SQLite rolls a transaction back by itself on some failures (a full disk): every step asks
    // that it is still open, or the steps after it would each commit on their own.
    const auto stillOpen = [this] { return connection->isWaitingForCommit(); };
    bool migrated = executeAll (Schema::getUpgradeStatements (fromVersion)) && stillOpen();
    // The indexes are created and dropped around the merge, and the && chain stops at the first
    // failure; the rollback then removes indexes that were already made.
    if (migrated && fromVersion < 10)
        migrated = executeAll (database_cpp::legacyPackIndexes) && mergeLegacyPacks()
                   && executeAll (database_cpp::droppedLegacyPackIndexes) && stillOpen();
    migrated = migrated && executeAll (Schema::getRebuildStatements (fromVersion)) && stillOpen();
    if (migrated && fromVersion < 10)
        migrated = removeMergedPacks() && stillOpen();
    migrated = migrated && foreignKeysAreClean() && stillOpen();

    if (migrated)
        migrated = commitTransaction();
    else
        rollbackTransaction();

    // A rolled-back migration brings the merged packs' rows back: their files must still be there.
    if (migrated)
        deleteFilesOfMergedPacks();
    artworkOfMergedPacks.clear();
    resetFilesOfMergedPacks.clear();

    // Reached after commit and rollback alike. It has to wait until the transaction is over, since
    // SQLite ignores the switch inside one.
    connection->execute ("PRAGMA foreign_keys = ON");

    if (migrated && getEnvironment().saveSettings)
        getEnvironment().saveSettings();
    return migrated;
}

// Turns every old pack into a session of one target pack per product. Say packs 4, 5 and 6 share a
// product and the base name "House". If no other pack has that name, 4 is renamed to it and
// receives three sessions, and 5 and 6 are noted as merged. If pack 2 is already called "House",
// it receives the three sessions, and 4, 5 and 6 are all noted as merged.
bool Database::mergeLegacyPacks()
{
    // The product ids are collected completely before the loop changes any row.
    for (const auto& productId : getDistinctValues ("samplePacks", "productId", true))
    {
        auto packs = getItems ("samplePacks", { { "productId", productId } });
        juce::int64 target = -1;

        for (int k = 0; k < packs.size(); ++k)
        {
            SamplePack pack (packs[k]);
            bool merged = k > 0;

            // The first pack of a product settles the target; the packs after it reuse it.
            if (k == 0)
            {
                const auto base = pack.getBaseName();
                // The pack may already carry its base name, so its own row can be among those
                // found and is passed over.
                auto found = getItems ("samplePacks", { { "name", base } });
                target = -1;
                for (auto* other : found)
                    if (other->getId() != pack.getId())
                    {
                        target = other->getId();
                        break;
                    }

                if (target != -1)
                {
                    merged = true;
                }
                else
                {
                    // The rename also lets a later product with the same base name find this pack
                    // and merge into it.
                    if (! update ("samplePacks", { { "name", base } }, { { "id", pack.getId() } }))
                        return false;
                    target = pack.getId();
                }
            }

            // Each column takes the colour of the pad in its first row; a column without one keeps its own.
            std::map<int, int> colourOfColumn;
            // Pads of row 0 only, keyed by column number; if two share a column, the one read last
            // decides.
            for (auto* padItem : getItems ("samplePads", { { "samplePackId", pack.getId() }, { "rowNo", 0 } }))
            {
                const SamplePad pad (padItem);
                colourOfColumn[pad.getColumnNo()] = pad.getColorId();
            }

            // The old pack's grid size and effect settings move to its session, so packs merged
            // into one target each keep their own.
            const auto session = insertOrFail ("sampleSessions", { { "samplePackId", target },
                                                                   { "columnCount", pack.getLegacyColumnCount() },
                                                                   { "rowCount", pack.getLegacyRowCount() },
                                                                   { "effectId", pack.getLegacyEffectId() },
                                                                   { "effectXParam", pack.getLegacyEffectXParam() },
                                                                   { "effectYParam", pack.getLegacyEffectYParam() },
                                                                   { "effectLockParam", pack.getLegacyEffectLockParam() ? 1 : 0 } });
            // The columns gain their session but are still found by the old pack's id, which the
            // colour updates below depend on.
            if (session == -1
                || ! update ("samplePackColumns", { { "sampleSessionId", session } }, { { "samplePackId", pack.getId() } }))
                return false;

            for (const auto& [column, colour] : colourOfColumn)
                if (! update ("samplePackColumns", { { "colorId", colour } }, { { "samplePackId", pack.getId() }, { "columnNo", column } }))
                    return false;

            // The grid of type 0 takes all the pads of the old pack. The one of type 1 is added
            // without pads, and only if the environment has drumming switched on.
            const auto grid = insertOrFail ("sampleGrids", { { "sampleSessionId", session }, { "gridType", 0 } });
            if (grid == -1
                || (getEnvironment().drumming && insertOrFail ("sampleGrids", { { "sampleSessionId", session }, { "gridType", 1 } }) == -1)
                || ! update ("samplePads", { { "sampleGridId", grid } }, { { "samplePackId", pack.getId() } }))
                return false;

            // Only noted here: the row itself is deleted after the rebuild, by removeMergedPacks.
            if (merged)
                mergedPackIds.add (pack.getId());
        }
    }

    return true;
}

bool Database::removeMergedPacks()
{
    // The merge gave every session to the pack merged into: a merged pack owns nothing but its row.
    for (auto id : mergedPackIds)
    {
        auto item = getSamplePack (id);
        if (item == nullptr)
            continue;

        // The file names are read before the row that holds them is deleted. The files stay until
        // the commit, since a rollback would bring the row back.
        artworkOfMergedPacks.addIfNotAlreadyThere (item->getValue ("artworkId").toString());
        resetFilesOfMergedPacks.addArray (SamplePack::splitResetFiles (item->getValue ("resetFile").toString()));
        if (! deleteWhere (SamplePack::tableName, { { "id", id } }))
            return false;
    }
    mergedPackIds.clear();
    return true;
}

void Database::deleteFilesOfMergedPacks()
{
    // Old packs of one product could name one picture or one description: what a remaining row
    // still names is kept.
    for (const auto& artworkId : artworkOfMergedPacks)
        if (artworkId.isNotEmpty() && ! isArtworkNamed (artworkId))
            SamplePack::deleteFilesOfRemovedPack (artworkId, {});

    // A pack's resetFile can list several files in one value, so a search for an equal value would
    // miss them. The lists are split once here, before the loop; for sessions and tracks the whole
    // value is compared.
    const auto namedByPacks = getResetFilesOfPacks();
    juce::StringArray unnamed;
    for (const auto& path : resetFilesOfMergedPacks)
        if (path.isNotEmpty() && ! namedByPacks.contains (path)
            && findId (SampleSession::tableName, { { "resetFile", path } }) == -1
            && findId (SampleTrack::tableName, { { "resetFile", path } }) == -1)
            unnamed.addIfNotAlreadyThere (path);
    SamplePack::deleteFilesOfRemovedPack ({}, unnamed);
}

bool Database::isArtworkNamed (const juce::String& artworkId)
{
    // Tracks keep their artwork in the packs' folder.
    return findId (SamplePack::tableName, { { "artworkId", artworkId } }) != -1
           || findId (SampleTrack::tableName, { { "artworkId", artworkId } }) != -1;
}

// May contain duplicates and empty entries; it is meant for asking whether a path is named.
juce::StringArray Database::getResetFilesOfPacks()
{
    juce::StringArray named;
    for (auto* pack : getItems (SamplePack::tableName, {}))
        named.addArray (SamplePack::splitResetFiles (pack->getValue ("resetFile").toString()));
    return named;
}

// Views ---------------------------------------------------------------------------------------

DatabaseView* Database::createView()
{
    // The database keeps the view in its list until removeView or its own destructor, so the
    // caller must not delete it.
    return views.add (new DatabaseView (*this));
}

void Database::removeView (DatabaseView* view)
{
    // A pointer that is not in the list is ignored.
    if (views.contains (view))
        views.removeObject (view);
}

// Opened on first use and then kept. It returns null while the library is closed or locked, or if
// opening fails; a failed reader is not stored, so the next call tries again.
sqlite_wrapper::Database* Database::getReadOnlyConnection()
{
    if (readOnlyConnection == nullptr && isOpen() && ! isLocked())
    {
        auto reader = std::make_unique<sqlite_wrapper::Database> (file, sqlite_wrapper::Database::Mode::readOnly);
        if (! reader->open())
            return nullptr;
        // The limit to the schema's tables is set before the connection is stored, so nobody
        // receives it without that limit.
        reader->setReadableTables ([] (const juce::String& table) { return Schema::isTable (table); });
        readOnlyConnection = std::move (reader);
    }
    return readOnlyConnection.get();
}

// Connection ----------------------------------------------------------------------------------

bool Database::beginTransaction (bool exclusive)
{
    // Without a connection this and the calls below answer false or do nothing, so callers need no
    // check of their own.
    return connection != nullptr && connection->beginTransaction (exclusive);
}

bool Database::commitTransaction()
{
    return connection != nullptr && connection->commitTransaction();
}

void Database::rollbackTransaction()
{
    if (connection != nullptr)
        connection->rollbackTransaction();
}

bool Database::isInTransaction() const { return connection != nullptr && connection->isInTransaction(); }
bool Database::isOpen() const { return connection != nullptr && connection->isOpen(); }
bool Database::isLocked() const { return connection != nullptr && connection->isLocked(); }

void Database::addRowListener (const juce::String& table, juce::int64 id, sqlite_wrapper::Database::RowListener* listener)
{
    // Without a connection the registration is dropped, not kept for later.
    if (connection != nullptr)
        connection->addRowListener (table, id, listener);
}

void Database::removeRowListener (const juce::String& table, juce::int64 id, sqlite_wrapper::Database::RowListener* listener)
{
    if (connection != nullptr)
        connection->removeRowListener (table, id, listener);
}

void Database::addTableListener (const juce::String& table, sqlite_wrapper::Database::TableListener* listener)
{
    if (connection != nullptr)
        connection->addTableListener (table, listener);
}

void Database::removeTableListener (const juce::String& table, sqlite_wrapper::Database::TableListener* listener)
{
    if (connection != nullptr)
        connection->removeTableListener (table, listener);
}

void Database::addListener (sqlite_wrapper::Database::TableListener* listener)
{
    if (connection != nullptr)
        connection->addListener (listener);
}

void Database::removeListener (sqlite_wrapper::Database::TableListener* listener)
{
    // Listeners are registered with the connection itself, so once it is gone there is nothing to
    // remove them from.
    if (connection != nullptr)
        connection->removeListener (listener);
}

} // namespace samples
