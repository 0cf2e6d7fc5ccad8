/*
 * Inserts the rows that make up an empty session. The session row comes first because its new id
 * is written into every column and grid row that follows. Four columns with drum grids make seven
 * rows: one session, four columns and two grids.
 */
#include "engine/packs/PackSessionRows.h"

#include "samples/Collection.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePackColumn.h"
#include "samples/SampleSession.h"

namespace marlowfen_engine
{

juce::int64 PackSessionRows::add (samples::Database& database, juce::int64 packId, int columns, int rows, bool isDefault,
                                  bool drumGrids)
{
    const auto session = database.insertOrFail (samples::SampleSession::tableName,
                                                { { "samplePackId", packId }, { "isDefault", isDefault },
                                                  { "rowCount", rows }, { "columnCount", columns } });

    if (session < 0)
        return -1;

    const auto effect = samples::Collection::getInstance()->getEffectId ("Infinite Delay");

    // Columns are numbered from 0, and all get the same effect id, looked up once before the loop.
    for (int column = 0; column < columns; ++column)
        database.insertOrFail (samples::SamplePackColumn::tableName,
                               { { "sampleSessionId", session }, { "columnNo", column }, { "effectId", effect } });

    // Grid type 0 is written for every session, type 1 only when drumGrids is set.
    for (int gridType = 0; gridType < (drumGrids ? 2 : 1); ++gridType)
        database.insertOrFail (samples::SampleGrid::tableName, { { "sampleSessionId", session }, { "gridType", gridType } });

    return session;
}

} // namespace marlowfen_engine
