#pragma once

#include "samples/CollectionGenericElement.h"

namespace samples
{

/** A row of a small vocabulary table (id, name): the base of the lookup and author rows. */
class NamedRow : public CollectionGenericElement
{
public:
    explicit NamedRow (Database::ItemPtr item);

    const juce::String& getName() const { return name; }
    void loadFromItem() override;

    /** The creation statement of an (id, name) table; names unique and ids never reused unless
        not uniqueNames. */
    static juce::String makeCreateStatement (const juce::String& table, bool uniqueNames);

private:
    juce::String name;
};

/** Instruments of tracks. */
class SampleInstrument final : public NamedRow
{
public:
    explicit SampleInstrument (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleInstrument() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

/** Video categories of tracks (video product only). */
class SampleVideoCategory final : public NamedRow
{
public:
    explicit SampleVideoCategory (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleVideoCategory() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

/** Types of tracks: loop, fx, drum, note. */
class SampleType final : public NamedRow
{
public:
    explicit SampleType (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleType() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

/** The 24 musical keys; a key's id is its index + 1, id 0 is no key. */
class SampleKey final : public NamedRow
{
public:
    explicit SampleKey (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleKey() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);

    /** The name for index 0..23, "-" for any other index. */
    static juce::String getKeyName (int index);
    /** The index of the key named exactly so, -1 when none. */
    static int getKeyIndex (const juce::String& name);
};

/** The FX of sessions and mixer columns (names in upper case), and the map between the FX
    names of older libraries and the current ones. */
class Effect final : public NamedRow
{
public:
    explicit Effect (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~Effect() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);

    /** The current name of an FX named so in an older pack description; "" when unknown. */
    static juce::String mapLegacyEffectName (const juce::String& olderName);
    /** The older name under which a current FX is written in the older description format. */
    static juce::String toLegacyEffectName (const juce::String& currentName);
};

/** Play modes of pads. */
class SamplePlayMode final : public NamedRow
{
public:
    explicit SamplePlayMode (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SamplePlayMode() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

/** Styles of tracks. */
class SampleStyle final : public NamedRow
{
public:
    explicit SampleStyle (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleStyle() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

/** Genres of tracks. */
class SampleGenre final : public NamedRow
{
public:
    explicit SampleGenre (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleGenre() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

/** Where tracks came from. */
class SampleSource final : public NamedRow
{
public:
    explicit SampleSource (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleSource() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
};

} // namespace samples
