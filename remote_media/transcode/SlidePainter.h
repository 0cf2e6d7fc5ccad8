#pragma once

#include "remote_media/TracklistEntry.h"

namespace transcode
{

/** Draws the pictures of a slide video into a frame of any size. */
class SlidePainter
{
public:
    static void paintBlack (juce::Image& frame);
    /** The entry's artwork scaled to fit its area (the left third, or the whole width without an
        artist), with the artist and title beside it. */
    static void paintEntry (juce::Image& frame, const remote_media::TracklistEntry& entry);
    /** The program's closing picture, scaled to fit and centred. */
    static void paintClosing (juce::Image& frame);

private:
    static juce::String captionOf (const remote_media::TracklistEntry& entry);
    static const juce::Image& closingPicture();
};

} // namespace transcode
