#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite_wrapper
{

class Statement;

/** One connection to one SQLite file: runs statements (prepared once and cached by their text),
    counts nested transactions and turns SQLite's update hook into change notifications for every
    table, one table or one row.

    Any thread. One re-entrant lock per connection guards statements, transactions and listener
    tables; a thread inside a transaction keeps that lock until its outermost commit, so two threads
    never share a transaction. Changes are queued by the update hook and told to listeners on the
    writing thread once the writing statement has finished (SQL may not run inside the hook). */
class Database
{
public:
    class TableListener
    {
    public:
        virtual ~TableListener() = default;
        /** operation: 9 delete, 18 insert, 23 update. Called on the writing thread. */
        virtual void tableChanged (int operation, const juce::String& databaseName,
                                   const juce::String& tableName, juce::int64 rowId) = 0;
    };

    class RowListener
    {
    public:
        virtual ~RowListener() = default;
        virtual void rowUpdated (int operation, const juce::String& databaseName,
                                 const juce::String& tableName, juce::int64 rowId) = 0;
        virtual void rowDeleted (int operation, const juce::String& databaseName,
                                 const juce::String& tableName, juce::int64 rowId) = 0;
        /** False while the listener is being destroyed on another thread: it is then skipped. */
        virtual bool retainForNotification() { return true; }
        virtual void releaseAfterNotification() {}
    };

    /** readWrite: the owner's connection. readOnly: a second connection of this process on the
        same file that can only read, and only the tables setReadableTables accepts. Both share one
        cache, so the reader sees the writer's changes and the file stays held by this process. */
    enum class Mode { readWrite, readOnly };

    explicit Database (const juce::File& file, Mode mode = Mode::readWrite);
    virtual ~Database();

    Database (const Database&) = delete;
    Database& operator= (const Database&) = delete;

    bool open();
    bool close();
    bool setFile (const juce::File& file);
    void refreshFileState();

    bool isOpen() const;
    bool isNew() const { return ! fileExisted; }
    /** The file is held by another process. */
    bool isLocked() const { return locked.load(); }
    /** The calling thread has an open transaction. */
    bool isInTransaction() const;

    sqlite3* getHandle() const { return connection; }
    juce::File getFile() const { return file; }
    juce::String getLastErrorMessage() const;
    /** The connection's last failure came from another connection holding the file or the
        shared cache (busy or locked): the same statement may succeed once that one is done. */
    bool lastFailureWasContention() const;

    /** Prepares, steps once and releases sql; true when the step gave a row or finished. */
    bool execute (const juce::String& sql);
    bool prepare (Statement& statement, bool toUtf8 = true);

    /** False when SQLite refused to begin: there is then no transaction and no lock to give back. */
    bool beginTransaction (bool exclusive);
    /** False when the outermost COMMIT failed: the transaction is then rolled back. */
    bool commitTransaction();
    /** Undoes the calling thread's transaction, whatever its depth. */
    void rollbackTransaction();
    /** SQLite holds a transaction open: false once it rolled one back by itself (on a full disk,
        say), after which each further statement would commit on its own. */
    bool isWaitingForCommit() const;
    /** The calling thread began a transaction that SQLite has since rolled back by itself: every
        statement is refused until the thread's commit or rollback ends it. */
    bool hasLostTransaction() const;
    void vacuum();

    /** Takes the file for this connection alone: a second process gets "locked" at once.
        Tries a few times over about a tenth of a second before giving up. */
    bool takeExclusiveLock();

    void addListener (TableListener*);
    void removeListener (TableListener*);
    void addTableListener (const juce::String& table, TableListener*);
    void removeTableListener (const juce::String& table, TableListener*);
    void addRowListener (const juce::String& table, juce::int64 rowId, RowListener*);
    void removeRowListener (const juce::String& table, juce::int64 rowId, RowListener*);

    /** readOnly connections: the tables statements may read (checked when they are prepared). */
    void setReadableTables (std::function<bool (const juce::String&)> isReadable);

    /** The lock of this connection; re-entrant. */
    juce::CriticalSection& getLock() { return lock; }

protected:
    virtual void databaseOpened() {}
    virtual void databaseClosing() {}

private:
    friend class Statement;

    struct Change
    {
        Database* database;
        int operation;
        juce::String databaseName, tableName;
        juce::int64 rowId;
    };

    static int authorize (void* context, int action, const char* first, const char* second,
                          const char* databaseName, const char* trigger);
    static void updateHook (void* context, int operation, const char* databaseName,
                            const char* tableName, long long rowId);
    /** After a step: tells the listeners of the changes the calling thread's statements queued
        once they are stored, drops them when they were undone, keeps them while a transaction
        is open. */
    void settlePendingChanges (bool stepSucceeded);
    std::vector<Change> takePendingChanges();
    void dispatchPendingChanges();
    void discardPendingChanges();
    /** Rolls back the connection's open transaction, if any, and forgets its changes. */
    void abandonTransaction();
    void dispatch (const Change&);

    sqlite3_stmt* takeCachedStatement (const juce::String& sql);
    void returnToCache (const juce::String& sql, sqlite3_stmt*);
    void finalizeCache();
    void report (const juce::String& context) const;
    void setLocked (bool);

    juce::File file;
    const Mode mode;
    std::function<bool (const juce::String&)> readableTables;
    sqlite3* connection = nullptr;
    bool fileExisted = false;
    std::atomic<bool> locked { false };

    mutable juce::CriticalSection lock;
    int transactionDepth = 0;
    std::thread::id transactionOwner;

    std::vector<TableListener*> anyTableListeners;
    std::map<juce::String, std::vector<TableListener*>> tableListeners;
    std::map<juce::String, std::map<juce::int64, std::vector<RowListener*>>> rowListeners;

    std::multimap<juce::String, sqlite3_stmt*> statementCache;

    JUCE_LEAK_DETECTOR (Database)
};

} // namespace sqlite_wrapper
