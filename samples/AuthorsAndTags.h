#pragma once

#include "samples/LookupTables.h"

namespace samples
{

/** Pack authors; author 0 with an empty name stands for no author. */
class Author final : public NamedRow
{
public:
    explicit Author (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~Author() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    static juce::StringArray getUpgradeStatements (int) { return {}; }
    static juce::StringArray getRebuildStatements (int) { return {}; }
};

/** A user's own tags. Part of the file format; the program reads and writes none. */
class SampleUserTag final : public NamedRow
{
public:
    explicit SampleUserTag (Database::ItemPtr item) : NamedRow (std::move (item)) { attach(); }
    ~SampleUserTag() override { detach(); }

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int) { return {}; }
    static juce::StringArray getRebuildStatements (int) { return {}; }
};

/** Links tracks to user tags; a track carries a tag at most once. */
class SampleTracksUserTag final : public CollectionGenericElement
{
public:
    explicit SampleTracksUserTag (Database::ItemPtr item);
    ~SampleTracksUserTag() override { detach(); }

    juce::int64 getSampleId() const { return sampleId; }
    juce::int64 getTagId() const { return tagId; }
    void loadFromItem() override;

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int) { return {}; }
    static juce::StringArray getRebuildStatements (int) { return {}; }

private:
    juce::int64 sampleId = 0, tagId = 0;
};

} // namespace samples
