/*
 * Stores one grid of a session as a database row and carries its pads along when the grid is
 * copied or removed. Values travel from the item into the fields on loading and back through
 * toValues on saving; pads are looked up by the grid's id.
 */
#include "samples/SampleGrid.h"

#include "samples/SamplePad.h"

namespace samples
{

const juce::String SampleGrid::tableName ("sampleGrids");

SampleGrid::SampleGrid (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    attach();
}

SampleGrid::~SampleGrid()
{
    detach();
}

void SampleGrid::setGridType (int v, bool s) { assign (gridType, v, s); }
void SampleGrid::setSampleSessionId (juce::int64 v, bool s) { assign (sampleSessionId, v, s); }

// Sets both fields directly and reports them with one changed call.
void SampleGrid::loadFromValues (const juce::NamedValueSet& values, bool saveLater)
{
    sampleSessionId = int64Of (values, "sampleSessionId");
    gridType = intOf (values, "gridType");
    changed (saveLater);
}

void SampleGrid::loadFromItem()
{
    if (auto item = getItem())
        loadFromValues (item->getValues(), false);
}

// The keys must match the column names in getCreateStatement; save and duplicate both use them.
juce::NamedValueSet SampleGrid::toValues() const
{
    return { { "sampleSessionId", sampleSessionId }, { "gridType", gridType } };
}

juce::NamedValueSet SampleGrid::getLegacyValues() const
{
    return { { "grid_type", gridType } };
}

bool SampleGrid::save()
{
    return updateRow (toValues());
}

// The grid is inserted first because its pads need the new id: if grid 7 is copied as 12, each pad
// copy gets sampleGridId 12. A failed insert returns before any pad is copied.
juce::int64 SampleGrid::duplicate (const juce::NamedValueSet& overrides)
{
    const auto newId = insertCopy (toValues(), overrides);
    if (newId == -1)
        return -1;

    for (auto* padItem : getDatabase()->getSamplePadsOfGrid (getId()))
        SamplePad (padItem).duplicate ({ { "sampleGridId", newId } });
    return newId;
}

void SampleGrid::removeWithPads (bool purgeTracks, bool deleteTrackFiles)
{
    auto* database = getDatabase();
    if (database == nullptr)
        return;

    // Pads go before the grid row, while they can still be found by its id and can handle their
    // tracks.
    for (auto* padItem : database->getSamplePadsOfGrid (getId()))
        SamplePad (padItem).removeAndPurgeTracks (purgeTracks, deleteTrackFiles);
    CollectionGenericElement::remove();
}

juce::String SampleGrid::getCreateStatement()
{
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY NOT NULL,sampleSessionId integer NOT NULL,"
           "gridType integer DEFAULT(0),FOREIGN KEY (sampleSessionId) REFERENCES sampleSessions (id) ON DELETE CASCADE);";
}

// Libraries older than version 10 get the table created.
juce::StringArray SampleGrid::getUpgradeStatements (int oldVersion)
{
    if (oldVersion < 10)
        return { getCreateStatement() };
    return {};
}

} // namespace samples
