#pragma once

#include "samples/Database.h"

namespace marlowfen_engine
{

/** Keeps one library track for each live video device, so that a camera can be dropped on a pad like
    any other track. Rows are matched by the device's name and kept while the device is listed: pads
    refer to them, and the library deletes a pad with the track it plays. Message thread. */
class LiveDeviceTracks
{
public:
    static constexpr const char* devicePrefix = "device://";

    /** Removes the rows of devices no longer listed and adds rows for new ones ("device://" and the
        device's position in the list, from 1). */
    static void synchronise (samples::Database& database, const juce::StringArray& deviceNames);

private:
    static samples::Database::ItemArray liveRows (samples::Database& database, const juce::String& name = {});
    static void insertRow (samples::Database& database, const juce::String& name, int position);
};

} // namespace marlowfen_engine
