#pragma once

#include <juce_core/juce_core.h>

struct sqlite3_stmt;

namespace sqlite_wrapper
{

class Database;

/** One statement of a Database, used as a local object. Values are bound as parameters, never
    written into the text. The cursor is the index of the next parameter to bind (from 1) and of
    the next column to read: every query selects the row id first and reads it with getId, so the
    sequential readers start at column 1. The prepared handle goes back to the connection's cache
    when the statement is finalized. Used on one thread at a time. */
class Statement
{
public:
    Statement (Database& database, const juce::String& sql);
    ~Statement();

    Statement (const Statement&) = delete;
    Statement& operator= (const Statement&) = delete;

    bool step();
    bool finalize();
    void reset();
    bool setSql (const juce::String& sql);
    bool setHandle (sqlite3_stmt* handle);

    const juce::String& getSql() const { return sql; }
    bool hasRow() const { return rowPresent; }
    int getColumnCount() const;
    bool isPrepared() const { return handle != nullptr; }

    int getId() const;
    juce::int64 getId64() const;
    const char* getColumnName() const;
    const char* getColumnDeclType() const;
    /** SQLite's storage class of the value at the cursor (SQLITE_INTEGER, SQLITE_TEXT, ...). */
    int getColumnType() const;
    void skipColumn() { ++cursor; }

    int getInt();
    juce::int64 getInt64();
    double getDouble();
    /** As getDouble, but a 0 not stored as a real (NULL or integer 0) reads as NaN. */
    double getDoubleOrNaN();
    /** UTF-8 text checked strictly: malformed bytes become U+FFFD and a zero byte ends it. */
    juce::String getText();
    const void* getBlob (int& byteCount);

    bool bindBlob (const void* data, int byteCount);
    bool bindDouble (double);
    bool bindInt (int);
    bool bindInt64 (juce::int64);
    bool bindNull();
    /** An empty text binds NULL, as the library has always stored it. */
    bool bindText (const juce::String&);
    /** Binds a text as it is, the empty text included (for conditions on a text column). */
    bool bindTextExactly (const juce::String&);
    /** Binds a var by its kind: texts as text, reals as real, integers and bools as integers,
        void as NULL. */
    bool bindVar (const juce::var&);

private:
    friend class Database;

    bool checkBind (int result);

    Database& database;
    juce::String sql;
    sqlite3_stmt* handle = nullptr;
    bool rowPresent = false;
    int cursor = 1;

    JUCE_LEAK_DETECTOR (Statement)
};

} // namespace sqlite_wrapper
