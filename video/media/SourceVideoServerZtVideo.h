#pragma once

#include <vector>

#include "video/media/SourceVideoSeekJobs.h"
#include "video/media/SourceVideoServer.h"
#include "video/media/ThreadedScaler.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

extern "C"
{
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
}

namespace video
{

class AvWrapper;

/** The FFmpeg decoder server: demuxes the file's video stream, decodes it with FFmpeg's
    send/receive interface and converts each picture to the output pixel format, at most
    maxLines lines high and (from 640 × 360 up) on two threads, into an image of the source's cache.

    The server lock (recursive) serialises open, close, decoding and seeking between the pool
    thread and the exact-seek jobs; the getters read atomics. A picture decoded by an exact seek
    is held and delivered by the next decodeFrames, so the seek lands on the frame itself. */
class SourceVideoServerZtVideo final : public SourceVideoServer
{
public:
    explicit SourceVideoServerZtVideo (int outputPixelFormat, vice::StoppableObject* stop = nullptr, int maxLines = 1200);
    ~SourceVideoServerZtVideo() override;

    std::string getName() const override { return "SourceVideoServerZtVideo"; }
    bool decodesKindOf (const std::string& uri) const override { return ! isAnimatedWebp (uri); }
    bool open (const std::string& uri) override;
    bool openWithJob (const std::string& uri) override;
    void close() override;
    std::string getUri() const override;
    double getDuration() const override { return duration.load(); }
    double getFrameRate() const override { return frameRate.load(); }
    int getPictureSize() const override { return pictureSize.load(); }
    double getAspectRatio() const override { return aspectRatio.load(); }
    double getWidth() const override { return width.load(); }
    double getHeight() const override { return height.load(); }
    int getSourcePixelFormat() const override { return sourcePixelFormat.load(); }
    double getSeekPreroll() const override;
    double getKeyFrameTimeBefore (double time) override;

    double decodeFrames (SourceVideoClientImageCache* cache, int count, int listIndex, vice::StoppableObject* stop) override;
    int seek (double time) override;
    bool seekTo (double time, bool flag, vice::StoppableObject* stop) override;
    bool seekToNear (double time, double slack, vice::StoppableObject* stop) override;
    void seekToAsync (double time, bool flag) override;
    void startPendingSeek() override;
    double getStartTime() const override { return startTime.load(); }
    double getSeekTarget() const override { return seekTarget.load(); }
    void setMark (double time) override { mark.store (time); }
    double getMark() const override { return mark.load(); }
    double getCurrentTime() const override;

    void cancelSeeks (int timeoutMs = 1000) override { seeks.cancel (timeoutMs); }

    bool hasFailed() const noexcept { return errorFlag.load(); }

private:
    void reset();
    bool openFile (const std::string& uri);
    bool openStreams();
    bool openDecoder();
    void readGeometry();
    double scanLastPacketEnd (double fraction);
    void freeAll();
    bool fail();
    bool stopRequested() const;

    double toMs (long long timestamp) const;
    long long toTimestamp (double ms) const;

    enum class Next { picture, needInput, finished, failed };
    Next receivePicture();
    /** Reads and sends one packet; false at the end of the file (the decoder is then drained) or on failure. */
    bool feedDecoder (bool& draining);
    /** Places the demuxer on the last keyframe that starts by the time, its packet held for the
        decoder; where the stream has none by then, where the demuxer finds the time. */
    bool seekToKeyFrame (double ms);
    /** Reads the packets of the picture's stream up to the first keyframe; true, with its packet
        held, when that keyframe starts by the timestamp. */
    bool readToKeyFrameBy (long long timestamp);
    bool renderFrame (SourceVideoClientImageCache* cache, int& counter, int maxCount, int listIndex);
    /** Says once a file that FFmpeg found damaged, by a log line: its pictures stop or freeze there. */
    void reportDamage();
    /** Scales the decoded frame into the picture, turned upright; false when it cannot. */
    bool convertTurned (std::uint8_t* picture);

    AvWrapper& av;
    const int outputPixelFormat;
    const int maxLines;
    vice::StoppableObject* stopObject;

    juce::CriticalSection serverLock;
    mutable juce::CriticalSection uriLock;
    std::string uri;

    std::atomic<bool> errorFlag { false };
    std::atomic<bool> damaged { false }; // set by FFmpeg's errors while this file is read
    bool damageReported = false;
    std::atomic<double> duration { 0.0 }, startTime { 0.0 }, firstPicture { -2.0 };
    std::atomic<double> width { 0.0 }, height { 0.0 }, aspectRatio { 1.0 }, frameRate { 25.0 };
    std::atomic<int> sourcePixelFormat { -1 }, pictureSize { 0 };
    std::atomic<double> seekTarget { -1.0 }, lastPictureTime { -1.0 }, mark { -1.0 };
    SourceVideoSeekJobs seeks { *this };

    int videoStream = -1, audioStream = -1;
    long long timestampOffset = 0;
    bool holdingPicture = false;
    bool holdingPacket = false; // a keyframe's packet read by a seek, the next one to send
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* passedFrame = nullptr; // the last picture an exact seek passed over
    // As many threads as the decoder itself takes for the common codecs.
    ThreadedScaler scaler { 2 };
    /** Clockwise quarter turns that stand the pictures upright (the container's display matrix),
        the pictures' size before the turn, and where a turned picture is scaled first. */
    int rotation = 0, scaledWidth = 0, scaledHeight = 0;
    std::vector<std::uint8_t> unturned;

    JUCE_DECLARE_NON_COPYABLE (SourceVideoServerZtVideo)
};

} // namespace video
