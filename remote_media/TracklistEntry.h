#pragma once

#include <juce_graphics/juce_graphics.h>

namespace remote_media
{

/** One track of a recorded performance, in playing order: who and what, where it starts in the
    recording, and its picture (a slide of a video made from the recording). */
struct TracklistEntry
{
    juce::String artist;
    juce::String title;
    /** Milliseconds from the start of the recording. */
    int startMs = 0;
    juce::Image artwork;
};

} // namespace remote_media
