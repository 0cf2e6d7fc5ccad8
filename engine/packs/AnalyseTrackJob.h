#pragma once

#include "engine/packs/ImportAnalyser.h"

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

class PackCollection;

/** Looks at a library track's media again and makes its artwork anew from a still picture (videos,
    pictures, generators), or clears it for media without one. Runs on the collection's pool. */
class AnalyseTrackJob : public juce::ThreadPoolJob
{
public:
    AnalyseTrackJob (juce::int64 trackId, ImportAnalyser::Setup setup);

    /** Makes the job for the track and hands it to the collection's pool. Always true. */
    static bool launch (PackCollection& collection, juce::int64 trackId);

    JobStatus runJob() override;

private:
    juce::int64 trackId;
    ImportAnalyser::Setup setup;
};

} // namespace marlowfen_engine
