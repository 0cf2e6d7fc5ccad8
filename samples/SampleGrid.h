#pragma once

#include "samples/CollectionGenericElement.h"
#include "samples/LiveInstanceCounter.h"

namespace samples
{

/** A grid of pads of a session: 0 the main grid, 1 the drumming grid. Copying a grid copies its
    pads; removing it removes its pads first. */
class SampleGrid final : public CollectionGenericElement,
                       public LiveInstanceCounter<SampleGrid>
{
public:
    explicit SampleGrid (Database::ItemPtr item);
    ~SampleGrid() override;

    static const juce::String tableName;

    int getGridType() const { return gridType; }
    juce::int64 getSampleSessionId() const { return sampleSessionId; }
    void setGridType (int, bool saveLater);
    void setSampleSessionId (juce::int64, bool saveLater);

    void loadFromValues (const juce::NamedValueSet& values, bool saveLater);
    void loadFromItem() override;
    juce::NamedValueSet toValues() const;
    juce::NamedValueSet getLegacyValues() const;
    bool save() override;
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;
    void removeWithPads (bool purgeTracks, bool deleteTrackFiles);
    void remove() override { removeWithPads (true, true); }

    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int) { return {}; }

private:
    int gridType = 0;
    juce::int64 sampleSessionId = 0;
};

} // namespace samples
