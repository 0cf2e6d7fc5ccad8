/*
 * Collects the SQL of the row classes into ordered lists and derives from the same SQL which table
 * and column names are accepted. Each row class is wrapped in a TableStatements entry;
 * creationOrder() and migrationOrder() line these up, and gather() calls one of their functions
 * table by table. For the name check, names() parses the create statements once and keeps the
 * result for the life of the program. A new table has to be added to both order functions, or it
 * will be created but not migrated, or the reverse.
 */
#include "samples/Schema.h"

#include "samples/AuthorsAndTags.h"
#include "samples/DBInfo.h"
#include "samples/LibraryEnvironment.h"
#include "samples/LookupTables.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"
#include "samples/SampleSession.h"
#include "samples/SampleTrack.h"
#include "samples/SessionRecording.h"

#include <map>
#include <set>

namespace samples
{

namespace schema_cpp
{
/** The statement providers of one table. */
struct TableStatements
{
    juce::String name;
    // Functions rather than finished texts, so a statement is built when it is gathered, and the
    // ones taking a version receive it then.
    std::function<juce::String()> create;
    std::function<juce::StringArray()> defaultRows;
    std::function<juce::StringArray (int)> upgrade;
    std::function<juce::StringArray (int)> rebuild;
};

// A row class needs a static tableName and these four static functions; a missing one stops the
// build. The create text is wrapped in juce::String, so a class may also return something that
// merely converts to it.
template <typename Row>
TableStatements statementsOf()
{
    return { Row::tableName, [] { return juce::String (Row::getCreateStatement()); }, [] { return Row::getDefaultRowStatements(); },
             [] (int v) { return Row::getUpgradeStatements (v); }, [] (int v) { return Row::getRebuildStatements (v); } };
}

// The position in this list is the position of the table's statements in the result.
std::vector<TableStatements> creationOrder()
{
    std::vector<TableStatements> tables {
        statementsOf<Author>(), statementsOf<DBInfo>(), statementsOf<Effect>(), statementsOf<SampleGenre>(),
        statementsOf<SampleInstrument>(), statementsOf<SampleKey>(), statementsOf<SamplePackColumn>(),
        statementsOf<SamplePad>(), statementsOf<SamplePack>(), statementsOf<SamplePlayMode>(),
        statementsOf<SampleSource>(), statementsOf<SampleStyle>(), statementsOf<SampleTrack>(),
        statementsOf<SampleTracksUserTag>(), statementsOf<SampleType>(), statementsOf<SampleUserTag>(),
        statementsOf<SessionRecording>()
    };
    if (getEnvironment().videoProduct)
        tables.push_back (statementsOf<SampleVideoCategory>());
    tables.push_back (statementsOf<SampleGrid>());
    tables.push_back (statementsOf<SampleSession>());
    return tables;
}

// Holds the same tables as creationOrder() in another sequence: here SampleType and, in the video
// product, SampleVideoCategory come before SampleTrack, while creation puts them after it.
std::vector<TableStatements> migrationOrder()
{
    std::vector<TableStatements> tables {
        statementsOf<Author>(), statementsOf<DBInfo>(), statementsOf<Effect>(), statementsOf<SampleGenre>(),
        statementsOf<SampleInstrument>(), statementsOf<SampleKey>(), statementsOf<SamplePackColumn>(),
        statementsOf<SamplePad>(), statementsOf<SamplePack>(), statementsOf<SamplePlayMode>(),
        statementsOf<SampleSource>(), statementsOf<SampleStyle>()
    };
    if (getEnvironment().videoProduct)
        tables.push_back (statementsOf<SampleVideoCategory>());
    for (auto table : { statementsOf<SampleType>(), statementsOf<SampleTrack>(), statementsOf<SampleTracksUserTag>(),
                        statementsOf<SampleUserTag>(), statementsOf<SessionRecording>(), statementsOf<SampleGrid>(),
                        statementsOf<SampleSession>() })
        tables.push_back (table);
    return tables;
}

/** The column names of a CREATE TABLE statement: the first word of each definition that is not a
    table constraint. */
std::set<juce::String> columnsOf (const juce::String& createStatement)
{
    std::set<juce::String> columns;
    // Cuts from the first "(" to the last ")", which drops the table name in front and the
    // semicolon behind.
    const auto body = createStatement.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);

    int depth = 0;
    juce::String definition;
    const auto addDefinition = [&columns] (const juce::String& text)
    {
        // Only the first word counts, so "filePath text NOT NULL UNIQUE" yields filePath although
        // UNIQUE follows later. The comparison is done in upper case, so "unique (a, b)" is
        // skipped as well. The word ends at the first space, so a constraint keyword is recognised
        // when a space follows it.
        const auto word = text.trim().upToFirstOccurrenceOf (" ", false, false).unquoted();
        const auto upper = word.toUpperCase();
        if (word.isNotEmpty() && upper != "FOREIGN" && upper != "UNIQUE" && upper != "PRIMARY" && upper != "CONSTRAINT")
            columns.insert (word);
    };

    for (auto c : body)
    {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        // Commas inside brackets do not separate columns. In "default (strftime('%s','now'))" the
        // comma is met at depth 2 and stays part of the dateAdded definition; at depth 0 it would
        // have produced a false column.
        if (c == ',' && depth == 0)
        {
            addDefinition (definition);
            definition.clear();
        }
        else
        {
            definition += juce::String::charToString (c);
        }
    }
    // The last definition has no comma after it and would be lost without this call.
    addDefinition (definition);
    return columns;
}

/** Columns older schemas had that the migration still reads or writes. */
const std::map<juce::String, std::set<juce::String>>& legacyColumns()
{
    // The keys must equal the tableName of the row class, since names() looks them up by it. These
    // columns are added to the current ones and replace none.
    static const std::map<juce::String, std::set<juce::String>> columns {
        { "samplePacks", { "rowCount", "columnCount", "effectId", "effectXParam", "effectYParam", "effectLockParam" } },
        { "samplePads", { "samplePackId", "colorId" } },
        { "samplePackColumns", { "samplePackId" } }
    };
    return columns;
}

struct Names
{
    std::map<juce::String, std::set<juce::String>> columnsOfTable;
};

const Names& names()
{
    // Built on the first call, and the language guarantees that this happens once even when
    // several threads arrive together. Afterwards it is only read, so no lock is needed.
    static const Names built = []
    {
        // Every table with its widest columns, whatever the product.
        std::map<juce::String, juce::String> statements;
        for (const auto& table : creationOrder())
            statements[table.name] = table.create();
        // creationOrder() leaves this table out unless the video product runs. The two assignments
        // after it overwrite entries that the loop made for the running product.
        statements[SampleVideoCategory::tableName] = SampleVideoCategory::getCreateStatement();
        statements[SampleTrack::tableName] = SampleTrack::getCreateStatementFor (true);
        statements[SampleSession::tableName] = SampleSession::getCreateStatementFor (true);

        Names result;
        for (const auto& [table, statement] : statements)
        {
            auto columns = columnsOf (statement);
            // Makes "id" valid even for a table whose statement does not list it; where it does,
            // the set ignores the duplicate.
            columns.insert ("id");
            const auto legacy = legacyColumns().find (table);
            if (legacy != legacyColumns().end())
                columns.insert (legacy->second.begin(), legacy->second.end());
            result.columnsOfTable[table] = columns;
        }
        return result;
    }();
    return built;
}

juce::StringArray gather (const std::vector<TableStatements>& tables, const std::function<juce::StringArray (const TableStatements&)>& get)
{
    juce::StringArray statements;
    for (const auto& table : tables)
        statements.addArray (get (table));
    // Passing true also drops texts of nothing but whitespace, so a table with nothing to
    // contribute leaves no blank statement behind.
    statements.removeEmptyStrings (true);
    return statements;
}
} // namespace schema_cpp

using namespace schema_cpp;

juce::StringArray Schema::getCreateStatements()
{
    return gather (creationOrder(), [] (const TableStatements& t) { return juce::StringArray { t.create() }; });
}

juce::StringArray Schema::getDefaultRowStatements()
{
    return gather (creationOrder(), [] (const TableStatements& t) { return t.defaultRows(); });
}

// The version goes unchanged to each table, which decides for itself what it has to contribute; an
// empty list is a normal answer.
juce::StringArray Schema::getUpgradeStatements (int oldVersion)
{
    return gather (migrationOrder(), [oldVersion] (const TableStatements& t) { return t.upgrade (oldVersion); });
}

juce::StringArray Schema::getRebuildStatements (int oldVersion)
{
    return gather (migrationOrder(), [oldVersion] (const TableStatements& t) { return t.rebuild (oldVersion); });
}

// Upper and lower case must match. Acceptance does not prove that the open database has the table:
// the video category table is accepted in every product.
bool Schema::isTable (const juce::String& table)
{
    return names().columnsOfTable.count (table) > 0;
}

// An unknown table gives false, like an unknown column, so isTable() need not be called first.
bool Schema::isColumn (const juce::String& table, const juce::String& column)
{
    const auto found = names().columnsOfTable.find (table);
    return found != names().columnsOfTable.end() && found->second.count (column) > 0;
}

juce::String Schema::quoteIdentifier (const juce::String& name)
{
    // A double quote inside the name is doubled, so a"b becomes "a""b" and the identifier does not
    // end early.
    return "\"" + name.replace ("\"", "\"\"") + "\"";
}

juce::String Schema::quoteLiteral (const juce::String& text)
{
    return "'" + text.replace ("'", "''") + "'";
}

// The table name goes in as it is, without quoting, while the row name passes through
// quoteLiteral(). For table t, id 3, name Drum'n'Bass and a semicolon the result is: insert into t
// (id,name) VALUES (3, 'Drum''n''Bass');
juce::String Schema::fixedRow (const juce::String& table, int id, const juce::String& name, bool semicolon)
{
    return "insert into " + table + " (id,name) VALUES (" + juce::String (id) + ", " + quoteLiteral (name) + ")"
           + (semicolon ? ";" : "");
}

} // namespace samples
