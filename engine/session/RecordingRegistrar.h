#pragma once

#include "samples/Database.h"

#include <juce_graphics/juce_graphics.h>

namespace google_analytics
{
class TrackerBase;
}

namespace marlowfen_engine
{

/** What the session adds to its finished recordings beyond their library columns: the artwork of each
    recording and the analytics of recording ("SESSION", "Record"). Message thread. */
class RecordingRegistrar
{
public:
    /** The decimal text of the path's 64-bit text hash (h = h x 101 + code point), the stem of a video
        recording's artwork. */
    static juce::String artworkStemFor (const juce::String& path);
    /** Saves a still frame of a video recording as its artwork; the artwork id, or empty when the frame
        is null or cannot be saved (the row then goes without). */
    static juce::String makeVideoArtwork (const juce::String& path, const juce::Image& stillFrame);
    /** An audio recording's new row takes the loaded pack's full-size artwork; false when there is no
        such row or file. */
    static bool giveAudioArtwork (samples::Database& database, juce::int64 rowId, const juce::File& packArtwork);

    static void reportStart (google_analytics::TrackerBase& tracker);
    /** The length in whole seconds. */
    static void reportStop (google_analytics::TrackerBase& tracker, double durationMs);
};

} // namespace marlowfen_engine
