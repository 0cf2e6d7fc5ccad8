/*
 * Turns a tracklist and a sound length into a list of picture changes, built in playing order
 * through one helper that keeps the times strictly increasing.
 */
#include "remote_media/transcode/SlideTimeline.h"

namespace transcode
{

namespace slide_timeline
{
void append (std::vector<SlideTimeline::Slide>& slides, SlideTimeline::Slide slide)
{
    if (! slides.empty() && slide.timeMs <= slides.back().timeMs)
    {
        // The earlier time stays, so a track at 0 replaces the opening black, and the first
        // closing slide replaces the black at the end: 5000 ms of sound gives closing slides at
        // 5080, 6080 and so on.
        slide.timeMs = slides.back().timeMs;
        slides.back() = slide;
        return;
    }

    slides.push_back (slide);
}
} // namespace slide_timeline

std::vector<SlideTimeline::Slide> SlideTimeline::plan (const juce::Array<remote_media::TracklistEntry>& tracklist,
                                                       juce::int64 soundMs, int closingSlideCount)
{
    std::vector<Slide> slides;
    slide_timeline::append (slides, { Kind::black, -1, 0 });

    for (int i = 0; i < tracklist.size(); ++i)
        slide_timeline::append (slides, { Kind::entry, i, juce::jmax (0, tracklist.getReference (i).startMs) });

    const auto end = juce::jmax<juce::int64> (0, soundMs) + closingDelayMs;
    slide_timeline::append (slides, { Kind::black, -1, end });

    for (int j = 0; j < closingSlideCount; ++j)
        slide_timeline::append (slides, { Kind::closing, -1, end + 1000 * (juce::int64) j });

    return slides;
}

} // namespace transcode
