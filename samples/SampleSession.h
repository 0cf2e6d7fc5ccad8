#pragma once

#include "samples/CollectionGenericElement.h"
#include "samples/LibraryEnvironment.h"

namespace samples
{

/** One grid layout of a pack: its size, its grids of pads, its mixer columns and its session FX.
    A session in a pack's list can be deleted by that pack while it writes its own row, so save and
    removeWithChildren touch no member after their write. */
class SampleSession final : public CollectionGenericElement
{
public:
    explicit SampleSession (Database::ItemPtr item);
    ~SampleSession() override;

    static const juce::String tableName;

    juce::int64 getSamplePackId() const { return samplePackId; }
    bool isDefault() const { return defaultSession; }
    double getRowCount() const { return rowCount; }
    double getColumnCount() const { return columnCount; }
    juce::int64 getEffectId() const { return effectId; }
    double getEffectXParam() const { return effectXParam; }
    double getEffectYParam() const { return effectYParam; }
    bool getEffectLockParam() const { return effectLockParam; }
    const juce::String& getVideoEffectName() const { return videoEffectName; }
    bool getVideoEffectLockParam() const { return videoEffectLockParam; }
    double getVideoEffectXParam() const { return videoEffectXParam; }
    double getVideoEffectYParam() const { return videoEffectYParam; }
    const juce::String& getResetFile() const { return resetFile; }

    void setSamplePackId (juce::int64, bool saveLater);
    void setIsDefault (bool, bool saveLater);
    void setRowCount (double, bool saveLater);
    void setColumnCount (double, bool saveLater);
    void setEffectId (juce::int64, bool saveLater);
    void setEffectXParam (double, bool saveLater);
    void setEffectYParam (double, bool saveLater);
    void setEffectLockParam (bool, bool saveLater);
    void setVideoEffectName (const juce::String&, bool saveLater);
    void setVideoEffectLockParam (bool, bool saveLater);
    void setVideoEffectXParam (double, bool saveLater);
    void setVideoEffectYParam (double, bool saveLater);
    void setResetFile (const juce::String&, bool saveLater);

    juce::NamedValueSet toValues() const;
    void loadFromValues (const juce::NamedValueSet& values, bool saveLater);
    void loadFromItem() override;
    bool save() override;
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;
    void removeWithChildren (bool purgeTracks, bool deleteTrackFiles);
    /** The rows removeWithChildren deletes, the session's own file left in place: that file, or
        none, for the caller to delete once the removal is stored. */
    juce::File removeRowsWithChildren (bool purgeTracks, bool deleteTrackFiles);
    void remove() override { removeWithChildren (false, false); }
    juce::NamedValueSet getLegacyValues() const;

    static juce::String getCreateStatement() { return getCreateStatementFor (getEnvironment().videoProduct); }
    /** With or without the video product's columns. */
    static juce::String getCreateStatementFor (bool videoColumns);
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int) { return {}; }

private:
    bool defaultSession = false;
    juce::int64 samplePackId = 0;
    double rowCount = 0, columnCount = 0;
    juce::int64 effectId = -1;
    double effectXParam = 0, effectYParam = 0;
    bool effectLockParam = false;
    juce::String videoEffectName;
    bool videoEffectLockParam = false;
    double videoEffectXParam = 0, videoEffectYParam = 0;
    juce::String resetFile;
};

} // namespace samples
