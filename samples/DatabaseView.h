#pragma once

#include "samples/Database.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <map>

namespace samples
{

/** A live query over one library table for the skin's list browsers: keeps the parts of a query,
    loads the ids of the matching rows in order, counts them and hands out single column values on
    demand through a bounded cache. It follows every change of its table and of the tables it joins
    and tells its listeners on the message thread.

    The SQL pieces a skin supplies (join, conditions, columns) run on the library's read-only
    connection, where only reading the library's tables is allowed; search and navigation terms are
    bound as values. Message thread, but for tableChanged. */
class DatabaseView : public sqlite_wrapper::Database::TableListener,
                     private juce::AsyncUpdater,
                     private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual void viewContentChanged() = 0;
        virtual void viewColumnsChanged() = 0;

    protected:
        ~Listener() = default;
    };

    static constexpr int wildcardRowId = -3;
    static constexpr int noRowId = -2;

    explicit DatabaseView (Database& database);
    ~DatabaseView() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    void setQuery (const juce::String& table, const juce::StringArray& navigationTerms,
                   const juce::StringArray& navigationColumns, const juce::StringArray& filterTerms,
                   const juce::StringArray& filterColumns, const juce::String& sortColumn, bool ascending,
                   const juce::String& joinDirective, const juce::String& distinct, bool includeWildcardEntry);
    void setNavigationTerms (const juce::StringArray&, bool refreshNow);
    void setNavigationColumns (const juce::StringArray&, bool refreshNow);
    void setFilterTerms (const juce::StringArray&, bool refreshNow);
    void setFilterColumns (const juce::StringArray&, bool refreshNow);
    void setExtraConditions (const juce::StringArray&, bool refreshNow);
    void setSortColumn (const juce::String& column, bool ascending, bool refreshNow);
    void setWhereQuery (const juce::String& query) { whereQuery = query; }
    void setWildcardText (const juce::String& text) { wildcardText = text; }

    /** Reads the matching rows again; a read that fails (the library busy with another
        connection's write) keeps the rows last read whole and is tried again shortly. */
    void refresh (bool readColumns, bool notify);

    int getNumRows() const { return rowCount; }
    int getRowId (int row) const;
    juce::String getValue (int row, const juce::String& column);
    juce::String getTableName() const { return tableName; }
    juce::StringArray getFilterColumns() const { return filterColumns; }
    juce::StringArray getExtraConditions() const { return extraConditions; }
    Database* getDatabase() const { return &database; }
    int getColumnIndex (const juce::String& name) const;
    juce::String getColumnName (int n) const;

    void beginTransaction();
    void commitTransaction();

    static bool isApplicationFunction (const juce::String& key);
    static bool resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values);

    /** Any thread: coalesces into one refresh on the message thread. */
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void refreshIfReady (bool refreshNow);
    void listenToTables (bool listen);
    void readColumns();
    /** The ids and with them the row count, from one read run to its end; false, changing
        nothing, when another connection's write kept the read from its end. */
    bool loadRowIds();
    /** Every id the query matches, in order; false when a step or the preparation failed. */
    bool readRowIds (juce::Array<int, juce::CriticalSection>& ids);
    void prefetchIds();

    struct Query
    {
        juce::String sql;
        juce::StringArray boundTerms;
    };
    juce::String joinClause() const;
    juce::String orderClause() const;
    Query whereClause() const;
    Query idQuery() const;
    bool prepareOnReader (sqlite_wrapper::Statement&, const juce::StringArray& boundTerms);
    /** A value is cached under its row and its whole column text, never a hash of it. */
    using CacheKey = std::pair<int, juce::String>;
    void cacheValue (const CacheKey& key, const juce::String& text);

    template <typename Call>
    void callListeners (Call&& call);

    std::vector<Listener*> listeners;
    juce::String tableName, whereQuery;
    juce::StringArray joinedTables, navigationTerms, navigationColumns, filterTerms, filterColumns, extraConditions;
    juce::String sortColumn;
    bool ascending = true;
    juce::String joinDirective, distinct;
    bool includeWildcardEntry = false;
    juce::String wildcardText;
    static constexpr int cacheCapacity = 1000;
    Database& database;
    juce::StringArray columnNames, columnTypes;
    juce::Array<int, juce::CriticalSection> rowIds;
    int rowCount = 0;
    std::deque<CacheKey> cacheOrder;
    std::map<CacheKey, juce::String> cache;

    JUCE_DECLARE_NON_COPYABLE (DatabaseView)
};

} // namespace samples
