#pragma once

#include <juce_core/juce_core.h>

namespace samples
{

/** The library's schema: the statements of every table gathered in the library's table order,
    and the names SQL may use. Table and column names reach SQL only after isTable / isColumn
    accepted them; values never appear in SQL text. Any thread. */
class Schema
{
public:
    static juce::StringArray getCreateStatements();
    /** Fixed rows, empty and blank entries dropped. */
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);

    /** A table of the library (the schema of the running product or an older one). */
    static bool isTable (const juce::String& table);
    /** A column of that table, current or of an older schema. "id" belongs to every table. */
    static bool isColumn (const juce::String& table, const juce::String& column);

    /** The name between double quotes, for a name isTable or isColumn accepted. */
    static juce::String quoteIdentifier (const juce::String& name);
    /** A text as a single-quoted SQL literal, inner single quotes doubled. For the program's own
        fixed texts only; everything else is bound. */
    static juce::String quoteLiteral (const juce::String& text);
    /** "insert into <table> (id,name) VALUES (<id>, '<name>')" plus ";" when asked. */
    static juce::String fixedRow (const juce::String& table, int id, const juce::String& name, bool semicolon);
};

} // namespace samples
