#pragma once

#include "remote_media/TracklistEntry.h"

#include <vector>

namespace transcode
{

/** When each slide of a slide video appears: black at the start, each track's slide from the
    track's start, then black (or the closing slides, one a second) just after the sound ends. Times
    strictly increase, one picture each: a slide planned at or before the one before it takes that
    one's place. */
struct SlideTimeline
{
    enum class Kind { black, entry, closing };

    struct Slide
    {
        Kind kind = Kind::black;
        /** The tracklist entry shown, for Kind::entry. */
        int entry = -1;
        juce::int64 timeMs = 0;
    };

    /** How long after the end of the sound the closing pictures begin. */
    static constexpr juce::int64 closingDelayMs = 80;

    static std::vector<Slide> plan (const juce::Array<remote_media::TracklistEntry>& tracklist, juce::int64 soundMs,
                                    int closingSlideCount);
};

} // namespace transcode
