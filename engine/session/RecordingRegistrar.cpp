/*
 * Gives finished recordings their artwork and sends the start and stop events of recording to the
 * tracker. It keeps no state: each call works on its arguments alone, and failures come back as an
 * empty string or false.
 */
#include "engine/session/RecordingRegistrar.h"

#include "samples/SessionRecording.h"
#include "services/google_analytics/TrackerBase.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine
{

// The same path gives the same stem. The hash is signed, so the text may begin with a minus.
juce::String RecordingRegistrar::artworkStemFor (const juce::String& path)
{
    return juce::String (path.hashCode64());
}

juce::String RecordingRegistrar::makeVideoArtwork (const juce::String& path, const juce::Image& stillFrame)
{
    if (! stillFrame.isValid())
        return {};

    return samples::SessionRecording::createArtworkFromImage (stillFrame, artworkStemFor (path));
}

bool RecordingRegistrar::giveAudioArtwork (samples::Database& database, juce::int64 rowId, const juce::File& packArtwork)
{
    if (rowId <= 0 || ! packArtwork.existsAsFile())
        return false;

    auto item = database.getItem (samples::SessionRecording::tableName, rowId);
    if (item == nullptr)
        return false;

    // The artwork id is read after the save, so true means that the row was saved and has artwork.
    samples::SessionRecording recording (item);
    recording.setArtwork (packArtwork);
    // Saved now: the row object goes at the end of this call.
    return recording.save() && recording.getArtworkId().isNotEmpty();
}

void RecordingRegistrar::reportStart (google_analytics::TrackerBase& tracker)
{
    tracker.trackEvent ("SESSION", "Record", "Record Start", 0, true);
}

void RecordingRegistrar::reportStop (google_analytics::TrackerBase& tracker, double durationMs)
{
    // A length that is no number, or beyond what the event carries, is reported as 0.
    const double seconds = durationMs / 1000.0;
    // The range is checked before the cast, since casting a double that does not fit an int is
    // undefined. 12999 ms is sent as 12, and a negative length as 0.
    const int value = std::isfinite (seconds) && seconds >= 0.0 && seconds < (double) std::numeric_limits<int>::max()
                          ? (int) seconds : 0;
    tracker.trackEvent ("SESSION", "Record", "Record Stop", value, true);
}

} // namespace marlowfen_engine
