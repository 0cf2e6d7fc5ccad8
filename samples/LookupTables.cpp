/*
 * Builds the SQL statements that create, fill and upgrade the small vocabulary tables, and
 * translates FX names between older and current libraries. Nothing is executed here: each table
 * class returns strings, chosen by the old version where an upgrade needs them. Fixed row ids come
 * from a name's position in its list, so the order of those lists is part of the stored data.
 */
#include "samples/LookupTables.h"

#include "samples/LibraryEnvironment.h"
#include "samples/Schema.h"

namespace samples
{

namespace lookup_tables_cpp
{
// The id of a name is firstId plus its index: the sampleType list starting at 1 gives "loop" 1 and
// "note" 4. A name inserted in the middle would shift the ids of all names after it, so new names
// belong at the end.
juce::StringArray rows (const juce::String& table, int firstId, const juce::StringArray& names, bool semicolon)
{
    juce::StringArray statements;
    for (int i = 0; i < names.size(); ++i)
        statements.add (Schema::fixedRow (table, firstId + i, names[i], semicolon));
    return statements;
}

/** Fixed rows added by an upgrade; a row already there is kept, so an upgrade can run twice. */
juce::StringArray addedRows (const juce::String& table, int firstId, const juce::StringArray& names)
{
    juce::StringArray statements;
    // The replacement is case-sensitive and relies on Schema::fixedRow writing "insert into" in
    // lower case. With "or ignore", SQLite skips a row whose id or unique name is already present
    // instead of failing.
    for (const auto& row : rows (table, firstId, names, true))
        statements.add (row.replaceFirstOccurrenceOf ("insert into", "insert or ignore into"));
    return statements;
}

// Stored from id -1 on, so "Video Input" is -1, "None" 0 and "Background" 1. The last three names
// land on 21 to 23, the same ids that getUpgradeStatements gives them.
const juce::StringArray& videoCategoryNames()
{
    static const juce::StringArray names { "Video Input", "None", "Background", "Black&white", "Geometric", "Tunnel",
                                           "Particles", "Color", "Fluid", "Glow", "Light", "Dancer", "Nature", "Time",
                                           "Travel", "Music", "Glam", "Urban", "Holidays", "Technology", "Tribal",
                                           "Other", "Mirror", "Abstract", "Overlay" };
    return names;
}

// Twelve major keys, then the twelve minor keys in the same root order, so a minor key lies 12
// after its major: "A" is 9, "Am" 21.
const juce::StringArray& keyNames()
{
    static const juce::StringArray names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
                                           "Cm", "C#m", "Dm", "D#m", "Em", "Fm", "F#m", "Gm", "G#m", "Am", "A#m", "Bm" };
    return names;
}

struct EffectNamePair
{
    const char* older;
    const char* current;
};

// Both lookups take the first matching pair, so the order decides the result. An older "Delay"
// becomes "Delay" although many pairs begin with it, and a current "Infinite Delay" is written as
// "Delay". The pairs with equal names at the end let a description that already uses a current
// name keep it; the way back finds an earlier pair first. The first pair also serves as the
// default for empty names.
constexpr EffectNamePair effectNamePairs[] = {
    { "Delay", "Delay" }, { "Delay", "Low Phaser" }, { "Flanger", "Flangus" }, { "Delay", "Jet-Up" },
    { "Delay", "Metalizer" }, { "Delay", "Basic Slicer" }, { "Delay", "Fast Gate" }, { "Delay", "Crush" },
    { "Whoosh", "Bliss" }, { "Delay", "Low-Pass" }, { "Delay", "Hi-Pass" }, { "Delay", "Infinite Delay" },
    { "Delay", "Big Bright Hall" }, { "Delay", "Freezer" }, { "Delay", "Reactor" }, { "Filter", "Infinite Delay" },
    { "Reverb", "Infinite Delay" }, { "Ping Pong Delay", "Infinite Delay" }, { "Infinite Delay", "Infinite Delay" },
    { "Low Phaser", "Low Phaser" }, { "Flangus", "Flangus" }, { "Jet-Up", "Jet-Up" }, { "Metalizer", "Metalizer" },
    { "Basic Slicer", "Basic Slicer" }, { "Fast Gate", "Fast Gate" }, { "Crush", "Crush" }, { "Bliss", "Bliss" },
    { "Low-Pass", "Low-Pass" }, { "Hi-Pass", "Hi-Pass" }, { "Infinite Delay", "Infinite Delay" },
    { "Big Bright Hall", "Big Bright Hall" }, { "Freezer", "Freezer" }, { "Reactor", "Reactor" }
};
} // namespace lookup_tables_cpp

using namespace lookup_tables_cpp;

NamedRow::NamedRow (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
}

// Without an item the name stays as it was.
void NamedRow::loadFromItem()
{
    if (auto item = getItem())
        name = textOf (item->getValues(), "name");
}

// AUTOINCREMENT keeps SQLite from giving the id of a deleted row to a new one, so a leftover
// reference can't come to mean another name. The plain primary key gives no such promise.
juce::String NamedRow::makeCreateStatement (const juce::String& table, bool uniqueNames)
{
    if (uniqueNames)
        return "CREATE TABLE " + table + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE);";
    return "CREATE TABLE " + table + " (id integer PRIMARY KEY NOT NULL,name text NOT NULL);";
}

// Instruments ---------------------------------------------------------------------------------
const juce::String SampleInstrument::tableName ("sampleInstrument");
juce::String SampleInstrument::getCreateStatement() { return makeCreateStatement (tableName, true); }
juce::StringArray SampleInstrument::getDefaultRowStatements()
{
    return rows (tableName, 0, { "None", "Drums", "Percs", "Bass", "Synth", "Lead", "Wind", "Vocals", "Pad", "Rise",
                                 "Siren", "Noise", "Keys", "Strings", "Guitar" }, true);
}
juce::StringArray SampleInstrument::getUpgradeStatements (int) { return {}; }
juce::StringArray SampleInstrument::getRebuildStatements (int) { return {}; }

// Video categories ----------------------------------------------------------------------------
const juce::String SampleVideoCategory::tableName ("sampleVideoCategory");
juce::String SampleVideoCategory::getCreateStatement() { return makeCreateStatement (tableName, true); }
juce::StringArray SampleVideoCategory::getDefaultRowStatements() { return rows (tableName, -1, videoCategoryNames(), true); }
// A library up to version 3 gets the table and its full list; versions 4 to 10 get just the three
// later categories; newer ones need nothing.
juce::StringArray SampleVideoCategory::getUpgradeStatements (int oldVersion)
{
    if (oldVersion <= 3)
    {
        // The full list already contains "Mirror", "Abstract" and "Overlay", so this branch
        // returns without the additions below.
        juce::StringArray statements { getCreateStatement() };
        statements.addArray (getDefaultRowStatements());
        return statements;
    }
    if (oldVersion <= 10)
        return addedRows (tableName, 21, { "Mirror", "Abstract", "Overlay" });
    return {};
}
juce::StringArray SampleVideoCategory::getRebuildStatements (int) { return {}; }

// Types ---------------------------------------------------------------------------------------
const juce::String SampleType::tableName ("sampleType");
juce::String SampleType::getCreateStatement() { return makeCreateStatement (tableName, true); }
juce::StringArray SampleType::getDefaultRowStatements() { return rows (tableName, 1, { "loop", "fx", "drum", "note" }, true); }
// Below version 10 the names of ids 1 to 3 are rewritten in place, so tracks that refer to these
// ids keep their type, and "note" is added as id 4. The index [0] takes the single statement that
// a one-name list yields.
juce::StringArray SampleType::getUpgradeStatements (int oldVersion)
{
    if (oldVersion >= 10)
        return {};
    return { "UPDATE " + tableName + " SET name='loop' where id=1",
             "UPDATE " + tableName + " SET name='fx' where id=2",
             "UPDATE " + tableName + " SET name='drum' where id=3",
             addedRows (tableName, 4, { "note" })[0] };
}
juce::StringArray SampleType::getRebuildStatements (int) { return {}; }

// Keys ----------------------------------------------------------------------------------------
const juce::String SampleKey::tableName ("sampleKey");
juce::String SampleKey::getCreateStatement() { return makeCreateStatement (tableName, true); }
// Id 0 with an empty name stands for no key; the real keys follow from 1, so "C" is 1 and "Bm" 24.
juce::StringArray SampleKey::getDefaultRowStatements()
{
    auto statements = rows (tableName, 0, { "" }, false);
    statements.addArray (rows (tableName, 1, keyNames(), false));
    return statements;
}
juce::StringArray SampleKey::getUpgradeStatements (int) { return {}; }
juce::StringArray SampleKey::getRebuildStatements (int) { return {}; }

// Takes an index, not a row id: id 22 is index 21, "Am". The -1 of getKeyIndex gives "-".
juce::String SampleKey::getKeyName (int index)
{
    return juce::isPositiveAndBelow (index, keyNames().size()) ? keyNames()[index] : juce::String ("-");
}

// The match is exact and the list knows only sharps, so "am" and "Bb" both give -1.
int SampleKey::getKeyIndex (const juce::String& name)
{
    for (int i = 0; i < keyNames().size(); ++i)
        if (keyNames()[i] == name)
            return i;
    return -1;
}

// Effects -------------------------------------------------------------------------------------
const juce::String Effect::tableName ("effects");
juce::String Effect::getCreateStatement() { return makeCreateStatement (tableName, true); }
juce::StringArray Effect::getDefaultRowStatements()
{
    auto statements = rows (tableName, 0, { "" }, false);
    // Calling an empty std::function throws, so without the callback the table gets only its empty
    // row 0. The environment must therefore be set before a new library is created. Ids follow the
    // order of the returned names, which must be distinct and not empty because the name column is
    // unique.
    if (getEnvironment().getEffectNames)
        statements.addArray (rows (tableName, 1, getEnvironment().getEffectNames(), false));
    return statements;
}
juce::StringArray Effect::getUpgradeStatements (int) { return {}; }
juce::StringArray Effect::getRebuildStatements (int) { return {}; }

// An empty name counts as the first pair's "Delay", while an unknown one gives an empty string, so
// the caller can tell the two apart. "Reverb" gives "Infinite Delay".
juce::String Effect::mapLegacyEffectName (const juce::String& olderName)
{
    if (olderName.isEmpty())
        return effectNamePairs[0].current;
    for (const auto& pair : effectNamePairs)
        if (olderName == pair.older)
            return pair.current;
    return {};
}

// Unlike the other direction, an unknown name falls back to "Delay" here. Several current names
// share one older name, so the trip isn't reversible: "Jet-Up" is written as "Delay" and read back
// as "Delay".
juce::String Effect::toLegacyEffectName (const juce::String& currentName)
{
    if (currentName.isNotEmpty())
        for (const auto& pair : effectNamePairs)
            if (currentName == pair.current)
                return pair.older;
    return effectNamePairs[0].older;
}

// Play modes ----------------------------------------------------------------------------------
const juce::String SamplePlayMode::tableName ("samplePlayMode");
juce::String SamplePlayMode::getCreateStatement() { return makeCreateStatement (tableName, true); }
// Counting from -1 puts "invalid" at -1, "loop" at 0 and "oneshot-retrigger" at 3.
juce::StringArray SamplePlayMode::getDefaultRowStatements()
{
    return rows (tableName, -1, { "invalid", "loop", "oneshot", "holdloop", "oneshot-retrigger" }, true);
}
juce::StringArray SamplePlayMode::getUpgradeStatements (int) { return {}; }
juce::StringArray SamplePlayMode::getRebuildStatements (int oldVersion)
{
    if (oldVersion >= 10)
        return {};
    // Id 3 has to equal the position of this name in the default rows, so that upgraded and new
    // libraries agree.
    return addedRows (tableName, 3, { "oneshot-retrigger" });
}

// Styles, genres, sources ---------------------------------------------------------------------
const juce::String SampleStyle::tableName ("sampleStyle");
juce::String SampleStyle::getCreateStatement() { return makeCreateStatement (tableName, true); }
juce::StringArray SampleStyle::getDefaultRowStatements() { return rows (tableName, 0, { "None" }, true); }
juce::StringArray SampleStyle::getUpgradeStatements (int) { return {}; }
juce::StringArray SampleStyle::getRebuildStatements (int) { return {}; }

const juce::String SampleGenre::tableName ("sampleGenre");
juce::String SampleGenre::getCreateStatement() { return makeCreateStatement (tableName, true); }
juce::StringArray SampleGenre::getDefaultRowStatements() { return rows (tableName, 0, { "" }, false); }
juce::StringArray SampleGenre::getUpgradeStatements (int) { return {}; }
juce::StringArray SampleGenre::getRebuildStatements (int) { return {}; }

const juce::String SampleSource::tableName ("sampleSource");
// The one table here without unique names; its ids run from 1, "built-in", to 6, "recording".
juce::String SampleSource::getCreateStatement() { return makeCreateStatement (tableName, false); }
juce::StringArray SampleSource::getDefaultRowStatements()
{
    return rows (tableName, 1, { "built-in", "store pack", "filesystem", "filesystem description", "itunes", "recording" }, true);
}
juce::StringArray SampleSource::getUpgradeStatements (int) { return {}; }
juce::StringArray SampleSource::getRebuildStatements (int) { return {}; }

} // namespace samples
