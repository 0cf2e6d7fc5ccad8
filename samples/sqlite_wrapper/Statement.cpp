/*
 * Runs one SQL statement on a connection: the bind calls put values in, step runs it, and the
 * typed readers take the columns of the row. Binders and sequential readers share one cursor,
 * which step sets back to 1, so parameters are bound in order before the step and columns read in
 * order after it. Without a prepared handle, step and the binders return false. The handle is
 * borrowed: finalize, also called by the destructor, gives it back to the connection under the
 * statement's text.
 */
#include "samples/sqlite_wrapper/Statement.h"

#include "base/vice/TextUtilities.h"
#include "samples/sqlite_wrapper/Database.h"

#include <sqlite3.h>

#include <cmath>

namespace sqlite_wrapper
{

namespace statement_cpp
{
// A busy or locked step is retried this often after SQLite's own busy time-out.
constexpr int stepRetries = 5;
constexpr int stepRetryMs = 10;
} // namespace statement_cpp

// Nothing is prepared here: the handle stays null until setHandle supplies one.
Statement::Statement (Database& db, const juce::String& text) : database (db), sql (text)
{
}

Statement::~Statement()
{
    finalize();
}

bool Statement::step()
{
    cursor = 1;
    if (handle == nullptr)
        return false;

    int result = SQLITE_OK;
    {
        // The scope covers the retries and their pauses, and ends before settlePendingChanges, so
        // this hold on the lock is gone by then.
        const juce::ScopedLock sl (database.lock);

        // SQLite ended the transaction by itself (a full disk): run now, the statement would
        // commit on its own, keeping half of what its owner still means to roll back.
        if (database.hasLostTransaction())
        {
            database.report ("refused outside the transaction SQLite rolled back: [" + sql + "]");
            return false;
        }

        // Attempts count from 0, so with 5 retries the statement is stepped at most six times,
        // with five pauses of 10 ms between them.
        for (int attempt = 0;; ++attempt)
        {
            result = sqlite3_step (handle);
            // The low byte is SQLite's primary code; the bits above it only refine it.
            // SQLITE_BUSY_SNAPSHOT, 517, is 5 + 2 * 256 and reduces to 5, SQLITE_BUSY.
            const auto primary = result & 0xff;
            if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || attempt >= statement_cpp::stepRetries)
                break;
            // A statement refused by a shared-cache lock must be reset before it can run again.
            // The reset keeps the bound values, so nothing needs binding twice.
            if (primary == SQLITE_LOCKED)
                sqlite3_reset (handle);
            juce::Thread::sleep (statement_cpp::stepRetryMs);
        }

        if ((result & 0xff) == SQLITE_BUSY)
            database.setLocked (true);
    }

    const bool succeeded = result == SQLITE_ROW || result == SQLITE_DONE;
    database.settlePendingChanges (succeeded);

    if (succeeded)
    {
        rowPresent = (result == SQLITE_ROW);
        return true;
    }

    rowPresent = false;
    // A plain constraint failure is reported only through the false result, leaving the caller to
    // decide what a refused row means.
    if (result != SQLITE_CONSTRAINT)
        database.report ("execute=[" + sql + "]");
    return false;
}

bool Statement::finalize()
{
    if (handle == nullptr)
        return true;

    database.returnToCache (sql, handle);
    // Once returned, the handle may serve another Statement, so this object forgets it. A second
    // finalize then does nothing.
    handle = nullptr;
    cursor = 1;
    rowPresent = false;
    return true;
}

void Statement::reset()
{
    if (handle != nullptr)
    {
        const juce::ScopedLock sl (database.lock);
        sqlite3_reset (handle);
    }
    cursor = 1;
    rowPresent = false;
}

bool Statement::setSql (const juce::String& text)
{
    // The old handle goes back while sql still holds the text it was prepared from; assigning the
    // new text first would file it in the cache under the wrong key.
    if (! finalize())
        return false;
    sql = text;
    return true;
}

bool Statement::setHandle (sqlite3_stmt* newHandle)
{
    // Hands back a handle already held before it is overwritten, which would otherwise be lost to
    // the cache.
    const bool result = finalize();
    handle = newHandle;
    return result;
}

int Statement::getColumnCount() const
{
    return handle != nullptr ? sqlite3_column_count (handle) : 0;
}

int Statement::getId() const
{
    // Reads column 0 whatever the cursor says and leaves the cursor alone; 0 can therefore mean no
    // row as well as a stored 0.
    return rowPresent ? sqlite3_column_int (handle, 0) : 0;
}

juce::int64 Statement::getId64() const
{
    return rowPresent ? (juce::int64) sqlite3_column_int64 (handle, 0) : 0;
}

const char* Statement::getColumnName() const
{
    return handle != nullptr ? sqlite3_column_name (handle, cursor) : nullptr;
}

const char* Statement::getColumnDeclType() const
{
    return handle != nullptr ? sqlite3_column_decltype (handle, cursor) : nullptr;
}

int Statement::getColumnType() const
{
    return handle != nullptr ? sqlite3_column_type (handle, cursor) : SQLITE_NULL;
}

int Statement::getInt()
{
    return handle != nullptr ? sqlite3_column_int (handle, cursor++) : 0;
}

juce::int64 Statement::getInt64()
{
    return handle != nullptr ? (juce::int64) sqlite3_column_int64 (handle, cursor++) : 0;
}

double Statement::getDouble()
{
    return handle != nullptr ? sqlite3_column_double (handle, cursor++) : 0.0;
}

double Statement::getDoubleOrNaN()
{
    // The type is asked first because getDouble moves the cursor on. A stored real 0.0 stays 0.0,
    // NULL becomes NaN, and integer 5 reads as 5.0.
    const bool storedAsReal = getColumnType() == SQLITE_FLOAT;
    const auto value = getDouble();
    return (value == 0.0 && ! storedAsReal) ? std::nan ("") : value;
}

juce::String Statement::getText()
{
    if (handle == nullptr)
        return {};

    // The text is fetched before its size: the fetch may convert the value to UTF-8, and the size
    // must count the converted bytes.
    const auto* bytes = reinterpret_cast<const char*> (sqlite3_column_text (handle, cursor));
    const auto size = sqlite3_column_bytes (handle, cursor);
    ++cursor;

    if (bytes == nullptr || size <= 0)
        return {};
    return vice::stringFromUtf8 (bytes, (std::size_t) size);
}

const void* Statement::getBlob (int& byteCount)
{
    byteCount = 0;
    if (handle == nullptr)
        return nullptr;

    // SQLite owns these bytes. They last only until the statement is stepped, reset or finalized,
    // or the column is converted, so a caller that keeps them must copy them.
    const void* data = sqlite3_column_blob (handle, cursor);
    byteCount = sqlite3_column_bytes (handle, cursor);
    ++cursor;
    return data;
}

bool Statement::checkBind (int result)
{
    // The cursor moves on after a failed bind too, so later values still reach their own
    // parameters.
    ++cursor;
    return result == SQLITE_OK;
}

bool Statement::bindBlob (const void* data, int byteCount)
{
    if (handle == nullptr)
        return false;
    if (data == nullptr || byteCount <= 0)
        return bindNull();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller may free its
    // buffer afterwards.
    return checkBind (sqlite3_bind_blob (handle, cursor, data, byteCount, SQLITE_TRANSIENT));
}

bool Statement::bindDouble (double value)
{
    return handle != nullptr && checkBind (sqlite3_bind_double (handle, cursor, value));
}

bool Statement::bindInt (int value)
{
    return handle != nullptr && checkBind (sqlite3_bind_int (handle, cursor, value));
}

bool Statement::bindInt64 (juce::int64 value)
{
    return handle != nullptr && checkBind (sqlite3_bind_int64 (handle, cursor, (sqlite3_int64) value));
}

bool Statement::bindNull()
{
    return handle != nullptr && checkBind (sqlite3_bind_null (handle, cursor));
}

bool Statement::bindText (const juce::String& text)
{
    if (text.isEmpty())
        return bindNull();
    return bindTextExactly (text);
}

bool Statement::bindTextExactly (const juce::String& text)
{
    if (handle == nullptr)
        return false;
    const auto utf8 = text.toUTF8();
    // The size includes the terminating zero, hence the minus one: "abc" gives 4 - 1 = 3. An empty
    // text binds with length 0, which SQLite keeps distinct from NULL.
    return checkBind (sqlite3_bind_text (handle, cursor, utf8.getAddress(),
                                         (int) utf8.sizeInBytes() - 1, SQLITE_TRANSIENT));
}

bool Statement::bindVar (const juce::var& value)
{
    if (value.isString())
        return bindTextExactly (value.toString());
    if (value.isDouble())
        return bindDouble ((double) value);
    if (value.isInt() || value.isInt64() || value.isBool())
        return bindInt64 ((juce::int64) value);
    if (value.isVoid() || value.isUndefined())
        return bindNull();
    // Remaining kinds, such as arrays and objects, are stored as whatever text toString gives.
    return bindTextExactly (value.toString());
}

} // namespace sqlite_wrapper
