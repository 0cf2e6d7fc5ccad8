/*
 * Wraps one SQLite connection: opens it, caches prepared statements, nests transactions and tells
 * listeners about changed rows. A write makes SQLite call updateHook, which only queues the change
 * for the running thread; settlePendingChanges later tells or drops the queue, depending on the
 * step's result and on whether a transaction is still open. One re-entrant lock guards the
 * connection, the cache and the listener lists, and beginTransaction keeps it until the matching
 * outermost commit or a rollback. Closing also forgets the listeners, so they must be added again
 * after a reopen.
 */
#include "samples/sqlite_wrapper/Database.h"

#include "samples/sqlite_wrapper/Statement.h"

#include "base/vice/TextUtilities.h"

#include <sqlite3.h>

#include <algorithm>

namespace sqlite_wrapper
{

namespace database_cpp
{
struct PendingChange
{
    Database* database;
    int operation;
    juce::String databaseName, tableName;
    juce::int64 rowId;
};

// Changes queued by the update hook of the statements the thread ran, not yet told.
std::vector<PendingChange>& pendingChanges()
{
    // Thread-local, so a thread takes only the changes its own statements made. Databases used by
    // the same thread share the queue, which is why each entry carries its Database.
    thread_local std::vector<PendingChange> changes;
    return changes;
}

constexpr std::size_t statementCacheCapacity = 256;

/** A file URI asking for the cache shared by this process's connections to the file. */
juce::String sharedCacheUri (const juce::File& file)
{
    // The percent sign goes first, or the escapes written for ? and # would be escaped again. The
    // file name a#1%.db becomes a#1%25.db and then a%231%25.db; unescaped, a # or ? would end the
    // path part of the URI.
    const auto path = file.getFullPathName().replace ("%", "%25").replace ("?", "%3f").replace ("#", "%23");
    return "file:" + path + "?cache=shared";
}
constexpr int lockAttempts = 5;
constexpr int lockRetryMs = 20;

template <typename Listener>
void addUnique (std::vector<Listener*>& list, Listener* listener)
{
    if (listener != nullptr && std::find (list.begin(), list.end(), listener) == list.end())
        list.push_back (listener);
}

template <typename Listener>
void removeFirst (std::vector<Listener*>& list, Listener* listener)
{
    auto found = std::find (list.begin(), list.end(), listener);
    if (found != list.end())
        list.erase (found);
}

/** Walks from the last listener to the first; a listener may remove itself or others meanwhile,
    and one added meanwhile is not called. */
template <typename Listener, typename Call>
void walkBackwards (std::vector<Listener*>& list, Call&& call)
{
    for (int i = (int) list.size(); --i >= 0;)
    {
        // A call may have shortened the list below i. With three entries, a call at index 2 that
        // removes all of them leaves i at 1 and the list empty, so i becomes -1 and the walk ends.
        if (i >= (int) list.size())
        {
            i = (int) list.size() - 1;
            if (i < 0)
                break;
        }
        call (list[(std::size_t) i]);
    }
}
// SQLite hands back bytes unchecked: messages echo the statement (a skin's SQL too), and names
// come from the library file.
juce::String textFromSqlite (const char* text)
{
    return *vice::textFromOutside (text, vice::InvalidUtf8::replace);
}

} // namespace database_cpp

Database::Database (const juce::File& f, Mode m) : file (f), mode (m)
{
    if (file.getFullPathName().isNotEmpty())
        refreshFileState();
}

Database::~Database()
{
    close();
}

void Database::refreshFileState()
{
    fileExisted = file.getSize() > 0;
}

bool Database::isOpen() const
{
    return connection != nullptr;
}

bool Database::isInTransaction() const
{
    const juce::ScopedLock sl (lock);
    return transactionDepth > 0 && transactionOwner == std::this_thread::get_id();
}

juce::String Database::getLastErrorMessage() const
{
    const juce::ScopedLock sl (lock);
    return connection != nullptr ? database_cpp::textFromSqlite (sqlite3_errmsg (connection)) : juce::String();
}

bool Database::lastFailureWasContention() const
{
    const juce::ScopedLock sl (lock);
    if (connection == nullptr)
        return false;
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    const auto primary = sqlite3_errcode (connection) & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Database::report (const juce::String& context) const
{
    auto text = getLastErrorMessage();
    if (context.isNotEmpty())
        text << ": " << context;
    if (auto* logger = juce::Logger::getCurrentLogger())
        logger->writeToLog ("sqlite: " + text);
}

void Database::setLocked (bool isLockedNow)
{
    locked = isLockedNow;
}

bool Database::open()
{
    const juce::ScopedLock sl (lock);

    if (mode == Mode::readWrite && isNew() && ! file.getParentDirectory().createDirectory())
        return false;

    const int access = mode == Mode::readWrite ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
    sqlite3* handle = nullptr;
    const auto result = sqlite3_open_v2 (database_cpp::sharedCacheUri (file).toRawUTF8(), &handle,
                                         access | SQLITE_OPEN_URI | SQLITE_OPEN_SHAREDCACHE | SQLITE_OPEN_FULLMUTEX,
                                         nullptr);
    if (result == SQLITE_OK)
    {
        connection = handle;
        sqlite3_extended_result_codes (connection, 1);
        // Double-quoted texts are identifiers only: a misspelt column never turns into a string.
        sqlite3_db_config (connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config (connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_update_hook (connection, &Database::updateHook, this);
        if (mode == Mode::readOnly)
        {
            sqlite3_exec (connection, "PRAGMA read_uncommitted = 1; PRAGMA query_only = 1;", nullptr, nullptr, nullptr);
            sqlite3_set_authorizer (connection, &Database::authorize, this);
        }
        databaseOpened();
        return true;
    }

    // sqlite3_open_v2 can hand out a handle even when it fails. The handle holds the error text,
    // so the text is read first and the handle closed afterwards.
    if (handle != nullptr)
    {
        locked = (result == SQLITE_LOCKED);
        if (auto* logger = juce::Logger::getCurrentLogger())
            logger->writeToLog ("sqlite: " + database_cpp::textFromSqlite (sqlite3_errmsg (handle)));
        sqlite3_close (handle);
    }
    return false;
}

bool Database::close()
{
    const juce::ScopedLock sl (lock);

    if (connection == nullptr)
        return true;

    databaseClosing();
    // sqlite3_close refuses with SQLITE_BUSY while prepared statements exist, so the cached ones
    // go first. A handle still in use elsewhere makes the close fail; the connection and the
    // listeners then stay as they are.
    finalizeCache();

    if (sqlite3_close (connection) != SQLITE_OK)
    {
        report ({});
        return false;
    }

    connection = nullptr;
    transactionDepth = 0;
    anyTableListeners.clear();
    tableListeners.clear();
    rowListeners.clear();
    return true;
}

bool Database::setFile (const juce::File& newFile)
{
    if (newFile == file)
        return true;

    const bool wasOpen = isOpen();
    if (wasOpen && ! close())
        return false;

    file = newFile;
    if (file.getFullPathName().isNotEmpty())
    {
        refreshFileState();
        if (wasOpen && ! open())
            return false;
    }
    return true;
}

bool Database::execute (const juce::String& sql)
{
    Statement statement (*this, sql);
    return prepare (statement) && statement.step();
}

bool Database::prepare (Statement& statement, bool toUtf8)
{
    juce::ignoreUnused (toUtf8); // texts always go to SQLite as UTF-8

    const juce::ScopedLock sl (lock);

    if (connection == nullptr)
        return false;

    // A cached handle leaves the cache while in use, so two live statements with the same text
    // never share one handle.
    if (auto* cached = takeCachedStatement (statement.getSql()))
        return statement.setHandle (cached);

    sqlite3_stmt* handle = nullptr;
    const auto result = sqlite3_prepare_v2 (connection, statement.getSql().toRawUTF8(), -1, &handle, nullptr);
    locked = ((result & 0xff) == SQLITE_BUSY);

    if (result != SQLITE_OK)
    {
        report ({});
        sqlite3_finalize (handle);
        return false;
    }
    return statement.setHandle (handle);
}

sqlite3_stmt* Database::takeCachedStatement (const juce::String& sql)
{
    auto found = statementCache.find (sql);
    if (found == statementCache.end())
        return nullptr;

    auto* handle = found->second;
    statementCache.erase (found);
    return handle;
}

void Database::returnToCache (const juce::String& sql, sqlite3_stmt* handle)
{
    const juce::ScopedLock sl (lock);

    // The reset ends the run and lets go of its read lock. It keeps bound values, so they are
    // cleared separately, or the next user of the same text would inherit them.
    sqlite3_reset (handle);
    sqlite3_clear_bindings (handle);

    if (connection == nullptr || statementCache.size() >= database_cpp::statementCacheCapacity)
    {
        sqlite3_finalize (handle);
        return;
    }
    statementCache.emplace (sql, handle);
}

void Database::finalizeCache()
{
    for (auto& entry : statementCache)
        sqlite3_finalize (entry.second);
    statementCache.clear();
}

bool Database::beginTransaction (bool exclusive)
{
    // The lock stays taken until the outermost commit: other threads wait instead of writing
    // into this thread's transaction.
    lock.enter();
    // Only the outermost level talks to SQLite, which cannot nest BEGIN. The calls begin, begin,
    // commit, commit take the depth through 1, 2, 1 and 0, with BEGIN run by the first and COMMIT
    // by the last. The exclusive flag has no effect on an inner level.
    const bool outermost = transactionDepth == 0;
    if (outermost && ! execute (exclusive ? "BEGIN EXCLUSIVE;" : "BEGIN;"))
    {
        lock.exit();
        return false;
    }

    ++transactionDepth;
    transactionOwner = std::this_thread::get_id();
    return true;
}

bool Database::commitTransaction()
{
    const juce::ScopedLock sl (lock);

    const bool owned = transactionDepth > 0 && transactionOwner == std::this_thread::get_id();
    if (! owned)
        return execute ("COMMIT;");

    bool committed = true;
    if (--transactionDepth <= 0)
    {
        transactionDepth = 0;
        committed = execute ("COMMIT;");
        // A commit that could not write leaves the transaction open: undo it, so that neither the
        // file nor the change notifications keep what was never stored.
        if (! committed)
            abandonTransaction();
    }
    // Gives back the level that the matching beginTransaction took; sl still holds its own until
    // the method returns.
    lock.exit();
    return committed;
}

void Database::rollbackTransaction()
{
    const juce::ScopedLock sl (lock);

    const bool owned = transactionDepth > 0 && transactionOwner == std::this_thread::get_id();
    if (! owned)
        return;

    abandonTransaction();
    // Ends all nested levels at once, leaving the lock once for each beginTransaction. Leaving it
    // fewer times would keep other threads waiting.
    while (transactionDepth > 0)
    {
        --transactionDepth;
        lock.exit();
    }
}

void Database::abandonTransaction()
{
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and there is nothing to undo.
    if (connection != nullptr && sqlite3_get_autocommit (connection) == 0)
        sqlite3_exec (connection, "ROLLBACK;", nullptr, nullptr, nullptr);
    discardPendingChanges();
}

void Database::vacuum()
{
    execute ("VACUUM;");
}

bool Database::takeExclusiveLock()
{
    const juce::ScopedLock sl (lock);

    if (connection == nullptr)
        return false;

    // With no timeout SQLite answers busy at once and the loop alone does the waiting: 5 attempts
    // with 20 ms after each, about 100 ms in all.
    sqlite3_busy_timeout (connection, 0);

    for (int attempt = 0; attempt < database_cpp::lockAttempts; ++attempt)
    {
        const auto result = sqlite3_exec (connection, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
        {
            locked = false;
            return true;
        }

        // If BEGIN worked but COMMIT did not, the transaction is still open and would make the
        // next BEGIN fail. With none open, this fails without effect.
        sqlite3_exec (connection, "ROLLBACK;", nullptr, nullptr, nullptr);
        if ((result & 0xff) != SQLITE_BUSY && (result & 0xff) != SQLITE_LOCKED)
        {
            report ("lock");
            return false;
        }
        juce::Thread::sleep (database_cpp::lockRetryMs);
    }

    locked = true;
    return false;
}

void Database::addListener (TableListener* listener)
{
    const juce::ScopedLock sl (lock);
    database_cpp::addUnique (anyTableListeners, listener);
}

void Database::removeListener (TableListener* listener)
{
    const juce::ScopedLock sl (lock);
    database_cpp::removeFirst (anyTableListeners, listener);
}

void Database::addTableListener (const juce::String& table, TableListener* listener)
{
    const juce::ScopedLock sl (lock);
    if (listener != nullptr)
        database_cpp::addUnique (tableListeners[table], listener);
}

void Database::removeTableListener (const juce::String& table, TableListener* listener)
{
    const juce::ScopedLock sl (lock);
    auto found = tableListeners.find (table);
    // An emptied list stays in the map, because dispatch may be walking this very vector when a
    // listener removes itself.
    if (found != tableListeners.end())
        database_cpp::removeFirst (found->second, listener);
}

void Database::addRowListener (const juce::String& table, juce::int64 rowId, RowListener* listener)
{
    const juce::ScopedLock sl (lock);
    if (listener != nullptr)
        database_cpp::addUnique (rowListeners[table][rowId], listener);
}

void Database::removeRowListener (const juce::String& table, juce::int64 rowId, RowListener* listener)
{
    const juce::ScopedLock sl (lock);
    auto tableFound = rowListeners.find (table);
    if (tableFound == rowListeners.end())
        return;
    auto rowFound = tableFound->second.find (rowId);
    if (rowFound != tableFound->second.end())
        database_cpp::removeFirst (rowFound->second, listener);
}

void Database::setReadableTables (std::function<bool (const juce::String&)> isReadable)
{
    const juce::ScopedLock sl (lock);
    readableTables = std::move (isReadable);
    // Statements prepared under the old rule must not be reused.
    finalizeCache();
}

int Database::authorize (void* context, int action, const char* first, const char*, const char*, const char*)
{
    auto* self = static_cast<Database*> (context);
    switch (action)
    {
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
            return SQLITE_OK;
        case SQLITE_READ:
        {
            const auto table = database_cpp::textFromSqlite (first);
            const bool readable = table == "pragma_table_info" || (self->readableTables && self->readableTables (table));
            return readable ? SQLITE_OK : SQLITE_DENY;
        }
        case SQLITE_PRAGMA:
            return juce::String (first != nullptr ? first : "").equalsIgnoreCase ("table_info") ? SQLITE_OK : SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

void Database::updateHook (void* context, int operation, const char* databaseName,
                           const char* tableName, long long rowId)
{
    // Only queue here: SQLite forbids running statements on the connection inside the hook.
    database_cpp::pendingChanges().push_back ({ static_cast<Database*> (context), operation,
                                                database_cpp::textFromSqlite (databaseName),
                                                database_cpp::textFromSqlite (tableName), (juce::int64) rowId });
}

bool Database::isWaitingForCommit() const
{
    const juce::ScopedLock sl (lock);
    return connection != nullptr && sqlite3_get_autocommit (connection) == 0;
}

bool Database::hasLostTransaction() const
{
    const juce::ScopedLock sl (lock);
    // The depth still counts a transaction while SQLite is back in autocommit mode: the
    // transaction has ended underneath, so further writes would each be stored on their own.
    return transactionDepth > 0 && transactionOwner == std::this_thread::get_id() && ! isWaitingForCommit();
}

void Database::settlePendingChanges (bool stepSucceeded)
{
    // Inside a transaction the changes are only told once they are stored: a rollback must not
    // leave row objects holding values the file never kept.
    if (isWaitingForCommit())
        return;
    // Autocommit is on again once a COMMIT has gone through, so that step tells the changes of the
    // whole transaction. Outside a transaction SQLite undoes a failed step, and its changes are
    // dropped.
    if (stepSucceeded)
        dispatchPendingChanges();
    else
        discardPendingChanges();
}

std::vector<Database::Change> Database::takePendingChanges()
{
    // One pass, in order: a transaction of a large migration queues tens of thousands of changes,
    // and erasing them one by one from the front moved all the others each time.
    auto& pending = database_cpp::pendingChanges();
    std::vector<Change> mine;
    // Puts the other databases' changes in front and keeps both groups in order: the queue A1, B1,
    // A2 taken for A becomes B1, A1, A2, which returns A1 and A2 and leaves B1 queued.
    const auto others = std::stable_partition (pending.begin(), pending.end(), [this] (const auto& change) { return change.database != this; });
    mine.reserve ((size_t) std::distance (others, pending.end()));
    for (auto it = others; it != pending.end(); ++it)
        mine.push_back ({ it->database, it->operation, std::move (it->databaseName), std::move (it->tableName), it->rowId });
    pending.erase (others, pending.end());
    return mine;
}

void Database::dispatchPendingChanges()
{
    // The changes leave the queue before the first listener runs, so a listener that writes can
    // queue new ones without disturbing this loop.
    for (const auto& change : takePendingChanges())
        dispatch (change);
}

void Database::discardPendingChanges()
{
    takePendingChanges();
}

void Database::dispatch (const Change& change)
{
    // The lock is held while listeners run. It is re-entrant, so a listener can use this database
    // on the same thread, but one that waits for another thread needing the lock would deadlock.
    const juce::ScopedLock sl (lock);

    database_cpp::walkBackwards (anyTableListeners, [&] (TableListener* listener)
    {
        listener->tableChanged (change.operation, change.databaseName, change.tableName, change.rowId);
    });

    auto tableFound = tableListeners.find (change.tableName);
    if (tableFound != tableListeners.end())
    {
        database_cpp::walkBackwards (tableFound->second, [&] (TableListener* listener)
        {
            listener->tableChanged (change.operation, change.databaseName, change.tableName, change.rowId);
        });
    }

    auto rowTable = rowListeners.find (change.tableName);
    if (rowTable == rowListeners.end())
        return;
    auto rowFound = rowTable->second.find (change.rowId);
    if (rowFound == rowTable->second.end())
        return;

    database_cpp::walkBackwards (rowFound->second, [&] (RowListener* listener)
    {
        // A listener that answers false is passed over; for the others, retain and release come in
        // pairs around the notification.
        if (! listener->retainForNotification())
            return;

        // Inserts take the second branch too, since a row listener can be registered for an id
        // before its row exists.
        if (change.operation == SQLITE_DELETE)
            listener->rowDeleted (change.operation, change.databaseName, change.tableName, change.rowId);
        else
            listener->rowUpdated (change.operation, change.databaseName, change.tableName, change.rowId);

        listener->releaseAfterNotification();
    });
}

} // namespace sqlite_wrapper
