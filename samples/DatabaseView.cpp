/*
 * Turns a table, a join, conditions and a sort order into a list of row ids, and reads column
 * values one at a time by id through a small cache. The setters store parts of the query; refresh
 * reads the ids again, empties the cache and tells the listeners. A change in the table or a
 * joined one leads to a refresh on the message thread, and a read that met contention is tried
 * again by timer. All reads use the library's read-only connection. The APP_ functions at the end
 * are independent of this and give values to names used in skins.
 */
#include "samples/DatabaseView.h"

#include "samples/LibraryEnvironment.h"
#include "samples/Schema.h"
#include "samples/sqlite_wrapper/Statement.h"

namespace samples
{

namespace database_view_cpp
{
// Lists with fewer rows than this get their ids put into the cache at each refresh.
constexpr int prefetchLimit = 50;
/** How soon a read that failed is tried again. */
constexpr int readRetryMs = 200;

// These match as whole keys; the names in prefixFunctions also match with more text after them.
const char* const exactFunctions[] = { "APP_sampleArtworks", "APP_packArtworks", "APP_databaseSeparator" };

const char* const prefixFunctions[] = {
    "APP_sessionRecordingsArtworks", "APP_friendlyDuration", "APP_friendlyNumber", "APP_friendlyDate",
    "APP_friendlyFilesize", "APP_isEmpty", "APP_isNotEmpty", "APP_userHomeDirectory", "APP_userDocumentsDirectory",
    "APP_userDesktopDirectory", "APP_userMusicDirectory", "APP_userMoviesDirectory", "APP_userPicturesDirectory",
    "APP_userApplicationDataDirectory", "APP_commonApplicationDataDirectory", "APP_commonDocumentsDirectory",
    "APP_tempDirectory", "APP_currentExecutableFile", "APP_currentApplicationFile", "APP_invokedExecutableFile",
    "APP_windowsSystemDirectory", "APP_globalApplicationsDirectory"
};

struct SpecialLocation
{
    const char* key;
    juce::File::SpecialLocationType type;
};

const SpecialLocation specialLocations[] = {
    { "APP_userHomeDirectory", juce::File::userHomeDirectory },
    { "APP_userDocumentsDirectory", juce::File::userDocumentsDirectory },
    { "APP_userDesktopDirectory", juce::File::userDesktopDirectory },
    { "APP_userMusicDirectory", juce::File::userMusicDirectory },
    { "APP_userMoviesDirectory", juce::File::userMoviesDirectory },
    { "APP_userPicturesDirectory", juce::File::userPicturesDirectory },
    { "APP_userApplicationDataDirectory", juce::File::userApplicationDataDirectory },
    { "APP_commonApplicationDataDirectory", juce::File::commonApplicationDataDirectory },
    { "APP_commonDocumentsDirectory", juce::File::commonDocumentsDirectory },
    { "APP_tempDirectory", juce::File::tempDirectory },
    { "APP_currentExecutableFile", juce::File::currentExecutableFile },
    { "APP_currentApplicationFile", juce::File::currentApplicationFile },
    { "APP_invokedExecutableFile", juce::File::invokedExecutableFile },
    { "APP_globalApplicationsDirectory", juce::File::globalApplicationsDirectory }
};

// The colon is part of the key here: "APP_isEmpty:" is resolved, "APP_isEmpty" is not.
const char* const formattingFunctions[] = { "APP_friendlyDuration:", "APP_friendlyNumber:", "APP_friendlyDate:",
                                            "APP_friendlyFilesize:", "APP_isEmpty:", "APP_isNotEmpty:" };

/** c_i tested against each term: " AND " between columns, " OR " between the terms of one column. */
/** A search term as a LIKE pattern's middle: "%", "_" and the escape itself match only themselves. */
juce::String asLiteralPattern (const juce::String& term)
{
    // The backslash is doubled first; done later, it would double the escapes just added for the
    // other two. "50%_a" becomes "50\%\_a".
    return term.replace ("\\", "\\\\").replace ("%", "\\%").replace ("_", "\\_");
}

/** Tests of each column against its term, or against any of the terms when their numbers differ.
    bind turns a term into the bound value of test. */
void addColumnTests (const juce::StringArray& columns, const juce::StringArray& terms, const juce::String& test,
                     juce::String (*bind) (const juce::String&), juce::StringArray& parts, juce::StringArray& bound)
{
    juce::StringArray columnTests;
    for (int i = 0; i < columns.size(); ++i)
    {
        // One term serves every column; equal numbers pair up by position. Columns a, b with terms
        // x, y test a against x and b against y.
        if (terms.size() == columns.size() || terms.size() == 1)
        {
            columnTests.add (columns[i] + test);
            bound.add (bind (terms.size() == 1 ? terms[0] : terms[i]));
            continue;
        }
        // Neither list may be empty here: without terms this would build "()", which is not valid
        // SQL. whereClause checks both before calling.
        juce::StringArray alternatives;
        for (const auto& term : terms)
        {
            // Alternatives are plain equality whatever test says, so the terms are bound
            // unchanged, without bind. Column a with terms 1, 2, 3 gives "(a = ? OR a = ? OR a =
            // ?)".
            alternatives.add (columns[i] + " = ?");
            bound.add (term);
        }
        columnTests.add ("(" + alternatives.joinIntoString (" OR ") + ")");
    }
    parts.add (columnTests.joinIntoString (" AND "));
}
} // namespace database_view_cpp

using namespace database_view_cpp;

DatabaseView::DatabaseView (Database& db) : database (db)
{
}

DatabaseView::~DatabaseView()
{
    // Listening ends first, since a table change arriving after cancelPendingUpdate would queue a
    // new update for a view that is going away.
    listenToTables (false);
    cancelPendingUpdate();
    stopTimer();
}

template <typename Call>
void DatabaseView::callListeners (Call&& call)
{
    // Counting down with the clamp keeps the index valid when a callback removes listeners; if
    // none are left, i becomes -1 and the loop ends.
    for (int i = (int) listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, (int) listeners.size() - 1);
        if (i < 0)
            break;
        call (listeners[(std::size_t) i]);
    }
}

void DatabaseView::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
    // The new listener gets the present content at once rather than at the next change. Adding a
    // listener a second time does not register it twice but does call it again.
    listener->viewContentChanged();
}

void DatabaseView::removeListener (Listener* listener)
{
    auto found = std::find (listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase (found);
}

// Works on the present tableName and joinedTables, so switching off has to happen before either is
// changed.
void DatabaseView::listenToTables (bool listen)
{
    const auto apply = [this, listen] (const juce::String& table)
    {
        if (listen)
            database.addTableListener (table, this);
        else
            database.removeTableListener (table, this);
    };
    if (tableName.isNotEmpty())
        apply (tableName);
    for (const auto& table : joinedTables)
        apply (table);
}

void DatabaseView::setQuery (const juce::String& table, const juce::StringArray& navTerms, const juce::StringArray& navColumns,
                             const juce::StringArray& terms, const juce::StringArray& columns, const juce::String& sort,
                             bool sortAscending, const juce::String& join, const juce::String& distinctColumn, bool wildcard)
{
    // Needs the old table names, so it precedes the assignments; otherwise the view would stay
    // registered with tables it no longer shows.
    listenToTables (false);

    tableName = table;
    navigationTerms = navTerms;
    navigationColumns = navColumns;
    filterTerms = terms;
    filterColumns = columns;
    sortColumn = sort;
    ascending = sortAscending;
    joinDirective = join;
    distinct = distinctColumn;
    includeWildcardEntry = wildcard;

    joinedTables.clear();
    // The word after each JOIN is taken as a table to listen to: "LEFT JOIN b ON b.id = a.b_id"
    // gives b. Changes in b then refresh the view as changes in its own table do.
    const auto tokens = juce::StringArray::fromTokens (joinDirective, " \t\r\n", "\"");
    for (int i = 1; i < tokens.size(); ++i)
        if (tokens[i - 1].equalsIgnoreCase ("JOIN"))
            joinedTables.add (tokens[i]);

    listenToTables (true);
    // Until the library is ready the query is just stored, and a later refresh has to read it.
    if (database.isReady())
        refresh (true, true);
}

void DatabaseView::refreshIfReady (bool refreshNow)
{
    // The setters store their value in either case, so several can be changed with refreshNow
    // false and read once with the last.
    if (refreshNow && database.isReady())
        refresh (true, true);
}

void DatabaseView::setNavigationTerms (const juce::StringArray& v, bool r) { navigationTerms = v; refreshIfReady (r); }
void DatabaseView::setNavigationColumns (const juce::StringArray& v, bool r) { navigationColumns = v; refreshIfReady (r); }
void DatabaseView::setFilterTerms (const juce::StringArray& v, bool r) { filterTerms = v; refreshIfReady (r); }
void DatabaseView::setFilterColumns (const juce::StringArray& v, bool r) { filterColumns = v; refreshIfReady (r); }
void DatabaseView::setExtraConditions (const juce::StringArray& v, bool r) { extraConditions = v; refreshIfReady (r); }

void DatabaseView::setSortColumn (const juce::String& column, bool sortAscending, bool refreshNow)
{
    sortColumn = column;
    ascending = sortAscending;
    refreshIfReady (refreshNow);
}

void DatabaseView::refresh (bool shouldReadColumns, bool notify)
{
    // Columns come before rows, so listeners get viewColumnsChanged ahead of viewContentChanged.
    if (shouldReadColumns)
        readColumns();
    stopTimer();
    // A read that met contention leaves the previous ids and count in place until the retry.
    if (! loadRowIds())
        startTimer (readRetryMs);
    // Keys hold row numbers, and after a read the same number may stand for another id.
    cache.clear();
    cacheOrder.clear();
    if (rowCount < prefetchLimit)
        prefetchIds();
    if (notify)
        callListeners ([] (Listener* l) { l->viewContentChanged(); });
}

bool DatabaseView::prepareOnReader (sqlite_wrapper::Statement& statement, const juce::StringArray& boundTerms)
{
    auto* reader = database.getReadOnlyConnection();
    if (reader == nullptr || ! reader->prepare (statement))
        return false;
    // Terms are bound in the order of the placeholders. A caller with further placeholders binds
    // them afterwards, as getValue does with its id.
    for (const auto& term : boundTerms)
        if (! statement.bindTextExactly (term))
            return false;
    return true;
}

void DatabaseView::readColumns()
{
    columnNames.clear();
    columnTypes.clear();
    auto* reader = database.getReadOnlyConnection();
    if (reader != nullptr && Schema::isTable (tableName))
    {
        sqlite_wrapper::Statement info (*reader, "PRAGMA table_info(" + Schema::quoteIdentifier (tableName) + ");");
        // The first row is the id column; the readers start at column 1, the name.
        if (reader->prepare (info) && info.step())
            while (info.step() && info.hasRow())
            {
                // Each getText moves on to the next result column, so the two calls must stay in
                // this order: table_info gives the name, then the type.
                columnNames.add (info.getText());
                columnTypes.add (info.getText());
            }
    }
    callListeners ([] (Listener* l) { l->viewColumnsChanged(); });
}

juce::String DatabaseView::joinClause() const
{
    return joinDirective.isNotEmpty() ? " " + joinDirective : juce::String();
}

juce::String DatabaseView::orderClause() const
{
    // Without a sort column SQLite is free to return the rows in whatever order it finds them.
    if (sortColumn.isEmpty())
        return {};
    return " ORDER BY " + sortColumn + (ascending ? "" : " DESC");
}

DatabaseView::Query DatabaseView::whereClause() const
{
    // bound has to follow the placeholders in the text, so the order of the blocks below matters.
    // extraConditions and whereQuery bring no bound values and must contain no "?", which would
    // shift the terms after it.
    juce::StringArray parts, bound;
    if (! filterColumns.isEmpty() && ! filterTerms.isEmpty())
        addColumnTests (filterColumns, filterTerms, " LIKE '%' || ? || '%' ESCAPE '\\'", database_view_cpp::asLiteralPattern,
                        parts, bound);
    for (const auto& condition : extraConditions)
        if (condition.isNotEmpty())
            parts.add (condition);
    // With filter column name, term "kick", navigation column pack_id and term "7", the clause
    // tests name with LIKE, then "pack_id =?", and bound holds "kick", "7". If either list of a
    // pair is empty, that test is left out.
    if (! navigationColumns.isEmpty() && ! navigationTerms.isEmpty())
        addColumnTests (navigationColumns, navigationTerms, " =?", [] (const juce::String& term) { return term; }, parts, bound);
    if (whereQuery.isNotEmpty())
        parts.add (whereQuery);

    if (parts.isEmpty())
        return {};
    return { " WHERE " + parts.joinIntoString (" AND "), bound };
}

DatabaseView::Query DatabaseView::idQuery() const
{
    // Just whether distinct is empty matters here; its text does not enter the query. A join can
    // return one row of the table several times, and DISTINCT reduces those to one id.
    const auto where = whereClause();
    return { "SELECT " + juce::String (distinct.isNotEmpty() ? "DISTINCT " : "") + tableName + ".id FROM " + tableName
                 + joinClause() + where.sql + orderClause(),
             where.boundTerms };
}

bool DatabaseView::loadRowIds()
{
    // Reading into a local list keeps a half-finished read out of rowIds. With no table name the
    // list stays empty and the view has no rows, not even the wildcard one.
    juce::Array<int, juce::CriticalSection> ids;
    if (tableName.isNotEmpty() && ! readRowIds (ids))
    {
        // False is kept for contention, the one case refresh retries. A missing reader ends up
        // with no rows and no retry.
        auto* reader = database.getReadOnlyConnection();
        if (reader != nullptr && reader->lastFailureWasContention())
            return false;
        // A query the library refuses (a skin's condition naming what it may not read) matches
        // nothing, now and on every later try.
        ids.clearQuick();
    }
    // The swap takes the array's lock, so getRowId on another thread sees the old list or the new
    // one, never a mixture.
    rowIds.swapWith (ids);
    // A count taken by a query of its own could disagree with the ids while another connection
    // writes (this connection reads uncommitted rows): rows named by no id, or ids past the count.
    rowCount = rowIds.size();
    return true;
}

bool DatabaseView::readRowIds (juce::Array<int, juce::CriticalSection>& ids)
{
    auto* reader = database.getReadOnlyConnection();
    if (reader == nullptr)
        return false;
    const auto query = idQuery();
    sqlite_wrapper::Statement statement (*reader, query.sql);
    if (! prepareOnReader (statement, query.boundTerms))
        return false;
    // The wildcard takes row 0 and moves the real rows to start at 1; getValue and prefetchIds
    // rely on that position.
    if (includeWildcardEntry)
        ids.add (wildcardRowId);
    for (;;)
    {
        // A failed step and the end of the rows are different: the first discards the ids, the
        // second completes them.
        if (! statement.step())
            return false;
        if (! statement.hasRow())
            return true;
        ids.add (statement.getId());
    }
}

void DatabaseView::prefetchIds()
{
    // From the ids just read, not a read of their own: both show the library at one moment.
    if (tableName.isEmpty())
        return;
    // The key has to match the column text passed to getValue: for a table t, "t.id" finds the
    // entry and "id" does not. Row 0 is skipped when it is the wildcard, as getValue answers it
    // before looking in the cache.
    for (int row = includeWildcardEntry ? 1 : 0; row < rowIds.size(); ++row)
        cacheValue ({ row, tableName + ".id" }, juce::String (rowIds[row]));
}

int DatabaseView::getRowId (int row) const
{
    // Held over both the range check and the read, so the array cannot be swapped for a shorter
    // one between them.
    const juce::ScopedLock sl (rowIds.getLock());
    if (! juce::isPositiveAndBelow (row, rowIds.size()))
        return noRowId;
    return rowIds.getUnchecked (row);
}

void DatabaseView::cacheValue (const CacheKey& key, const juce::String& text)
{
    // The entry added first goes first; a hit in getValue does not renew its place. The key must
    // not be cached already, or cacheOrder would list it twice and the earlier listing would evict
    // the newer value. getValue adds after a miss, refresh after clearing.
    if ((int) cacheOrder.size() > cacheCapacity)
    {
        cache.erase (cacheOrder.front());
        cacheOrder.pop_front();
    }
    cacheOrder.push_back (key);
    cache[key] = text;
}

juce::String DatabaseView::getValue (int row, const juce::String& column)
{
    // The wildcard row has no record behind it, so it shows the same text for every column.
    if (row == 0 && includeWildcardEntry)
        return wildcardText;

    const CacheKey key { row, column };
    auto found = cache.find (key);
    if (found != cache.end())
        return found->second;

    int id = 0;
    {
        // The lock covers just the lookup and is released before the query runs.
        const juce::ScopedLock sl (rowIds.getLock());
        if (juce::isPositiveAndBelow (row, rowIds.size()))
            id = rowIds.getUnchecked (row);
    }

    auto* reader = database.getReadOnlyConnection();
    if (reader == nullptr)
        return {};
    // Selects by id alone, since the ids have already passed the view's conditions. The join stays
    // so that column may name a joined table; as it can give several rows for one id, the sort
    // order picks which one LIMIT 1 keeps.
    sqlite_wrapper::Statement statement (*reader,
                                         "SELECT " + juce::String (distinct.isNotEmpty() ? "DISTINCT " : "") + tableName + ".id"
                                             + (column.isNotEmpty() ? "," + column : juce::String()) + " FROM " + tableName
                                             + joinClause() + " WHERE " + tableName + ".id=?" + orderClause() + " LIMIT 1");
    // The id is the one placeholder, hence no terms. A failure returns an empty text without
    // caching it, so the next call tries again.
    if (! prepareOnReader (statement, {}) || ! statement.bindInt (id) || ! statement.step() || ! statement.hasRow())
        return {};

    const auto value = column.isNotEmpty() ? statement.getText() : juce::String();
    cacheValue (key, value);
    return value;
}

int DatabaseView::getColumnIndex (const juce::String& name) const
{
    const auto index = columnNames.indexOf (name);
    // Numbers start at 1 for the first name after the id column; -1 means unknown. getColumnName
    // is the inverse and gives an empty name for numbers outside the range.
    return index < 0 ? -1 : index + 1;
}

juce::String DatabaseView::getColumnName (int n) const
{
    return n <= 0 ? juce::String() : columnNames[n - 1];
}

void DatabaseView::beginTransaction()
{
    // The transaction is on the read-only connection the views use, not on the writing one. Each
    // call needs a matching commitTransaction; without a reader both do nothing.
    if (auto* reader = database.getReadOnlyConnection())
        reader->beginTransaction (false);
}

void DatabaseView::commitTransaction()
{
    if (auto* reader = database.getReadOnlyConnection())
        reader->commitTransaction();
}

bool DatabaseView::isApplicationFunction (const juce::String& key)
{
    for (const auto* name : exactFunctions)
        if (key == name)
            return true;
    // Text after the name is allowed: "APP_isEmpty:title" matches through "APP_isEmpty".
    for (const auto* prefix : prefixFunctions)
        if (key.startsWith (prefix))
            return true;
    return false;
}

// Needs the exact key, unlike isApplicationFunction, so a key accepted there can still give false
// here. On false, values is left untouched.
bool DatabaseView::resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values)
{
    if (key == "APP_packArtworks" || key == "APP_sampleArtworks")
        values.set (key, getSampleArtworkFolder().getFullPathName());
    else if (key == "APP_sessionRecordingsArtworks")
        values.set (key, getRecordingArtworkFolder().getFullPathName());
    else if (key == "APP_databaseSeparator")
        values.set (key, "|");
    else if (std::any_of (std::begin (formattingFunctions), std::end (formattingFunctions), [&key] (const char* f) { return key == f; }))
        values.set (key, key);
    else
    {
        // Folders are looked up at each call, so the result follows the system's present setting.
        for (const auto& location : specialLocations)
            if (key == location.key)
            {
                values.set (key, juce::File::getSpecialLocation (location.type).getFullPathName());
                return true;
            }
        return false;
    }
    return true;
}

void DatabaseView::tableChanged (int, const juce::String&, const juce::String&, juce::int64)
{
    // Runs on the thread that wrote the row, so the work is passed to the message thread. Calls
    // made before it gets there merge: a hundred inserts in a row can cost a single refresh.
    triggerAsyncUpdate();
}

void DatabaseView::handleAsyncUpdate()
{
    // Row changes do not alter the table's columns, so those are not read again.
    refresh (false, true);
}

void DatabaseView::timerCallback()
{
    // refresh stops this timer first and starts it again if contention persists, so the retries
    // end with the first read that gets through.
    refresh (false, true);
}

} // namespace samples
