#pragma once

#include "remote_media/transcode/SlideTimeline.h"
#include "remote_media/transcode/VideoFormat.h"

namespace transcode
{

class VideoEncoderZtVideo;

/** A WebM video of 1920 x 1080 still slides (black, one slide per tracklist entry, the closing
    pictures) with the sound, converted to Ogg Vorbis first, copied in. */
class WebmFormat : public VideoFormat
{
public:
    static constexpr int width = 1920;
    static constexpr int height = 1080;

    WebmFormat();

    std::unique_ptr<VideoFormat> createCopy() const override;
    juce::AudioFormat* getAudioFormat (const Manager& manager) const override;
    bool encode (const juce::File& audioFile, const juce::File& videoFile) override;

private:
    bool encodeSlides (VideoEncoderZtVideo& encoder, juce::int64 soundMs) const;
    bool looksSame (const SlideTimeline::Slide& a, const SlideTimeline::Slide& b) const;
    void paint (juce::Image& frame, const SlideTimeline::Slide& slide) const;
};

} // namespace transcode
