#pragma once

#include "samples/sqlite_wrapper/Database.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace samples
{

class DatabaseView;

/** The sample library seen as plain tables. Rows are read into reference-counted snapshots
    (DatabaseItem) that keep themselves current; rows are found, inserted, changed and deleted by
    builders that take a table name and column values. Values always travel as bound parameters;
    table and column names must belong to the library's own schema, and a builder given any other
    name fails without running anything.

    Any thread: the work runs on the calling thread and so do the change notifications it causes.
    Opening, creation and migration (the constructor, createTables, migrate) run on the message
    thread at start-up. */
class Database
{
public:
    class DatabaseItem;
    using ItemPtr = juce::ReferenceCountedObjectPtr<DatabaseItem>;
    using ItemArray = juce::ReferenceCountedArray<DatabaseItem>;

    /** Opens the connection, holds the file for this process alone and switches foreign keys on. */
    explicit Database (const juce::File& file);
    virtual ~Database();

    static int getCurrentSchemaVersion() { return 14; }

    // Rows ------------------------------------------------------------------------------------
    ItemPtr getItem (const juce::String& table, juce::int64 id, ItemPtr item = nullptr);
    ItemArray getItems (const juce::String& table, const juce::NamedValueSet& conditions,
                        const juce::String& order = {});
    juce::int64 findId (const juce::String& table, const juce::NamedValueSet& conditions);
    juce::int64 insertOrFail (const juce::String& table, const juce::NamedValueSet& values);
    juce::int64 insertOrAbort (const juce::String& table, const juce::NamedValueSet& values);
    juce::int64 insertOrIgnore (const juce::String& table, const juce::NamedValueSet& values);
    juce::int64 insertOrReplace (const juce::String& table, const juce::NamedValueSet& values);
    bool update (const juce::String& table, const juce::NamedValueSet& values, const juce::NamedValueSet& conditions);
    bool deleteWhere (const juce::String& table, const juce::NamedValueSet& conditions);
    juce::String makeUniqueName (const juce::String& table, const juce::String& name);
    juce::String makeUniqueValue (const juce::String& table, const juce::String& column, const juce::String& value);
    juce::StringArray getDistinctValues (const juce::String& table, const juce::String& column, bool groupBy);

    // Typed accessors -------------------------------------------------------------------------
    ItemPtr getSamplePack (juce::int64 id);
    ItemPtr getSamplePad (juce::int64 id);
    ItemPtr getSampleTrack (juce::int64 id);
    ItemPtr getSessionRecording (juce::int64 id);
    ItemArray getSamplePackColumnsOfSession (juce::int64 sessionId);
    ItemArray getSamplePadsOfGrid (juce::int64 gridId);
    ItemArray getSampleGridsOfSession (juce::int64 sessionId);
    ItemArray getSampleSessionsOfPack (juce::int64 packId);

    // Creation and migration (message thread, at start-up) ------------------------------------
    /** Every table and fixed row in one transaction; false leaves the file as it was. */
    bool createTables();
    /** Brings a file of schema fromVersion to the current version in one transaction. */
    bool migrate (int fromVersion);
    bool executeAll (const juce::StringArray& statements);
    /** False at the first statement that fails. */
    bool mergeLegacyPacks();
    /** Deletes the rows of the packs merged into others and keeps what files they named, to be
        deleted by deleteFilesOfMergedPacks once the removal is committed; false at the first
        delete that fails. */
    bool removeMergedPacks();

    /** The file or its folder cannot be written: every write is refused. */
    bool isReadOnly() const { return readOnly; }
    /** SQLite's quick check of every page finds nothing wrong. */
    bool isIntact();

    void setReady() { ready = true; }
    bool isReady() const { return ready; }

    // Views -----------------------------------------------------------------------------------
    DatabaseView* createView();
    void removeView (DatabaseView*);

    // Connection ------------------------------------------------------------------------------
    /** False when no transaction could be begun. */
    bool beginTransaction (bool exclusive);
    /** False when the commit failed; the transaction is then rolled back. */
    bool commitTransaction();
    void rollbackTransaction();
    bool isInTransaction() const;
    bool isOpen() const;
    bool isLocked() const;
    void addRowListener (const juce::String& table, juce::int64 id, sqlite_wrapper::Database::RowListener*);
    void removeRowListener (const juce::String& table, juce::int64 id, sqlite_wrapper::Database::RowListener*);
    void addTableListener (const juce::String& table, sqlite_wrapper::Database::TableListener*);
    void removeTableListener (const juce::String& table, sqlite_wrapper::Database::TableListener*);
    void addListener (sqlite_wrapper::Database::TableListener*);
    void removeListener (sqlite_wrapper::Database::TableListener*);
    sqlite_wrapper::Database* getConnection() const { return connection.get(); }
    juce::File getFile() const { return file; }

    /** The read-only connection on which the views run the SQL of skins; null when it could not
        be opened. */
    sqlite_wrapper::Database* getReadOnlyConnection();

private:
    juce::int64 insert (const juce::String& conflictClause, const juce::String& table, const juce::NamedValueSet& values);
    bool readRow (class sqlite_wrapper::Statement&, DatabaseItem&);
    bool backUpBeforeMigration();
    bool foreignKeysAreClean();
    void deleteFilesOfMergedPacks();
    bool isArtworkNamed (const juce::String& artworkId);
    juce::StringArray getResetFilesOfPacks();

    juce::File file;
    std::unique_ptr<sqlite_wrapper::Database> connection;
    std::unique_ptr<sqlite_wrapper::Database> readOnlyConnection;
    juce::OwnedArray<DatabaseView> views;
    bool ready = false;
    bool readOnly = false;
    juce::Array<juce::int64> mergedPackIds;
    juce::StringArray artworkOfMergedPacks, resetFilesOfMergedPacks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Database)
};

} // namespace samples
