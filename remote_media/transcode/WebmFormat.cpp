/*
 * Produces the video in two stages: the planned slides are painted and encoded into the video
 * file, then the muxer brings in the sound. The sound's length is read first, since the plan
 * depends on it. One frame image is reused for the slides, and a run of equal slides is painted
 * and scaled just once.
 */
#include "remote_media/transcode/WebmFormat.h"

#include "remote_media/transcode/Manager.h"
#include "remote_media/transcode/MuxerZtVideo.h"
#include "remote_media/transcode/SlidePainter.h"
#include "remote_media/transcode/VideoEncoderZtVideo.h"

namespace transcode
{

WebmFormat::WebmFormat() : VideoFormat ("Webm video format", juce::StringArray (".webm"))
{
}

std::unique_ptr<VideoFormat> WebmFormat::createCopy() const
{
    return std::make_unique<WebmFormat>();
}

juce::AudioFormat* WebmFormat::getAudioFormat (const Manager& manager) const
{
    return manager.findOutputFormatFor (".ogg");
}

bool WebmFormat::looksSame (const SlideTimeline::Slide& a, const SlideTimeline::Slide& b) const
{
    if (a.kind != b.kind)
        return false;

    // Black and closing slides carry entry -1, so they must be settled here, before the tracklist
    // is indexed.
    if (a.kind != SlideTimeline::Kind::entry)
        return true;

    const auto& first = tracklist.getReference (a.entry);
    const auto& second = tracklist.getReference (b.entry);
    return first.artwork == second.artwork && first.artist == second.artist && first.title == second.title;
}

void WebmFormat::paint (juce::Image& frame, const SlideTimeline::Slide& slide) const
{
    switch (slide.kind)
    {
        case SlideTimeline::Kind::entry: SlidePainter::paintEntry (frame, tracklist.getReference (slide.entry)); break;
        case SlideTimeline::Kind::closing: SlidePainter::paintClosing (frame); break;
        case SlideTimeline::Kind::black: SlidePainter::paintBlack (frame); break;
    }
}

bool WebmFormat::encodeSlides (VideoEncoderZtVideo& encoder, juce::int64 soundMs) const
{
    juce::Image frame (juce::Image::ARGB, width, height, true);
    const auto slides = SlideTimeline::plan (tracklist, soundMs, closingSlideCount);

    for (size_t i = 0; i < slides.size(); ++i)
    {
        // Comparing neighbours is enough, as sameness carries along a run: ten closing slides in a
        // row cost one painting and nine repeats.
        const auto& slide = slides[i];

        // A slide that shows what the one before showed is encoded from the picture already converted.
        if (i > 0 && looksSame (slides[i - 1], slide))
        {
            if (! encoder.repeatFrame (slide.timeMs, (int) i))
                return false;

            continue;
        }

        paint (frame, slide);

        if (! encoder.encodeFrame (frame, slide.timeMs, (int) i))
            return false;
    }

    return true;
}

bool WebmFormat::encode (const juce::File& audioFile, const juce::File& videoFile)
{
    MuxerZtVideo muxer (audioFile, videoFile);
    const auto soundMs = muxer.getAudioDurationMs();
    VideoEncoderZtVideo encoder;

    // A sound without a positive length ends the work before the encoder opens the video file.
    if (soundMs <= 0 || ! encoder.open (videoFile, width, height))
        return false;

    const auto encoded = encodeSlides (encoder, soundMs);
    // Runs even after a failed slide, and before mux, so the encoder has let go of the file when
    // the muxer takes over.
    const auto closed = encoder.close();
    return encoded && closed && muxer.mux();
}

} // namespace transcode
