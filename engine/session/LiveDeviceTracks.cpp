/*
 * Brings the library's live-device rows in line with a list of device names: rows whose name has
 * left the list go first, then each non-empty name without a row gets one.
 */
#include "engine/session/LiveDeviceTracks.h"

#include "samples/SampleTrack.h"

namespace marlowfen_engine
{

samples::Database::ItemArray LiveDeviceTracks::liveRows (samples::Database& database, const juce::String& name)
{
    // The -1 is what marks a row as live, and insertRow has to write the same value or its rows
    // would not be found here.
    juce::NamedValueSet conditions { { "videoCategoryId", -1 } };

    if (name.isNotEmpty())
        conditions.set ("name", name);

    return database.getItems (samples::SampleTrack::tableName, conditions);
}

void LiveDeviceTracks::insertRow (samples::Database& database, const juce::String& name, int position)
{
    database.insertOrFail (samples::SampleTrack::tableName,
                           { { "name", name }, { "filePath", devicePrefix + juce::String (position) }, { "videoCategoryId", -1 },
                             { "mediaTypeId", samples::SampleTrack::live }, { "typeId", 2 }, { "isUser", "1" },
                             { "sampleSourceId", 3 }, { "duration", 2.0 }, { "bpm", 120.0 }, { "beats", 4 },
                             { "isSilent", true }, { "videoWidth", -1 }, { "videoHeight", -1 } });
}

void LiveDeviceTracks::synchronise (samples::Database& database, const juce::StringArray& deviceNames)
{
    // Rows are never made again for a device still listed: removing one would take its pads with it.
    for (auto& item : liveRows (database))
    {
        samples::SampleTrack track (item);
        if (! deviceNames.contains (track.getName()))
            track.removeWithFiles (false);
    }

    // The query runs again for each name, so a name listed twice gets one row. Empty names are
    // skipped but still counted: in "A", "", "B" the path of B ends in 3.
    for (int i = 0; i < deviceNames.size(); ++i)
        if (deviceNames[i].isNotEmpty() && liveRows (database, deviceNames[i]).isEmpty())
            insertRow (database, deviceNames[i], i + 1);
}

} // namespace marlowfen_engine
