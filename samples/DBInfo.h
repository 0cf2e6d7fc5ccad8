/*
 * Declares the typed form of the DBInfo row, with static builders for the SQL of its table. The
 * fields hold defaults until loadFromItem fills them, and save writes them back to the row.
 */
#pragma once

#include "samples/CollectionGenericElement.h"

namespace samples
{

/** Row 1 of DBInfo: the program version that created the file, its schema version, its creation
    time and the pack loaded last. */
class DBInfo final : public CollectionGenericElement
{
public:
    explicit DBInfo (Database::ItemPtr item);
    ~DBInfo() override;

    const juce::String& getAppVersion() const { return appVersion; }
    int getSchemaVersion() const { return schemaVersion; }
    juce::Time getCreationTime() const { return creationTime; }
    juce::int64 getLastLoadedPackId() const { return lastLoadedPackId; }

    void setAppVersion (const juce::String&, bool saveLater);
    void setSchemaVersion (int, bool saveLater);
    void setCreationTime (juce::Time, bool saveLater);
    void setLastLoadedPackId (juce::int64, bool saveLater);

    void loadFromItem() override;
    bool save() override;

    static const juce::String tableName;
    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements();
    // Empty when oldVersion is already the current schema version, otherwise one UPDATE of row 1.
    static juce::StringArray getUpgradeStatements (int oldVersion);
    // The table keeps its layout whatever version the file comes from, so there is nothing to
    // rebuild.
    static juce::StringArray getRebuildStatements (int) { return {}; }

private:
    juce::String appVersion;
    int schemaVersion = 0;
    juce::Time creationTime;
    // The same -1 that the default row is created with.
    juce::int64 lastLoadedPackId = -1;
};

} // namespace samples
