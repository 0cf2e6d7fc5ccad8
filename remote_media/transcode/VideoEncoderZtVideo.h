#pragma once

#include <juce_graphics/juce_graphics.h>

extern "C"
{
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
}

namespace transcode
{

/** Encodes still pictures into the picture track of a video file whose container is chosen by the
    file's extension (VP8 in WebM), with timestamps in milliseconds. Every frame must come later than
    the one before; closing drains the frames the codec still holds. One thread. */
class VideoEncoderZtVideo
{
public:
    VideoEncoderZtVideo() = default;
    ~VideoEncoderZtVideo();

    bool open (const juce::File& file, int width, int height);
    /** Converts the picture (any size; scaled to the codec's) and encodes it at timeMs. */
    bool encodeFrame (const juce::Image& picture, juce::int64 timeMs, int frameNumber);
    /** Encodes the last converted picture again at timeMs. */
    bool repeatFrame (juce::int64 timeMs, int frameNumber);
    /** Drains the codec and finishes the file; false when anything of it could not be written. */
    bool close();

    bool isOpen() const noexcept { return context != nullptr; }

private:
    bool addStream (int width, int height);
    bool openCodec();
    bool convert (const juce::Image& picture);
    bool send (const AVFrame* frame);
    void release();

    AVFormatContext* context = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool converted = false;
    juce::int64 lastTimeMs = -1;
    int lastFrameNumber = -1;

    JUCE_LEAK_DETECTOR (VideoEncoderZtVideo)
};

} // namespace transcode
