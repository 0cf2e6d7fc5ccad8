#pragma once

#include "video/media/SourceVideoSeekJobs.h"
#include "video/media/SourceVideoServer.h"
#include "video/media/ThreadedScaler.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

extern "C"
{
struct AVFrame;
}

namespace media
{
class WebpAnimation;
}

namespace video
{

/** The decoder server of an animated WebP file, over libwebp's animation decoder: each frame's
    picture is delivered at the frame's own start time. The sources' picture lists match a time
    with a picture one frame period around it, so a frame that lasts longer than the shortest one
    (the period) is delivered again every period while it lasts: whatever the frame times, the
    picture for a time is the frame shown then. A seek decodes from the first frame (the format
    composes each frame on the ones before), stopping when asked.

    The server lock serialises open, close, decoding and seeking between the pool thread and the
    exact-seek jobs; the getters read atomics. */
class SourceVideoServerWebp final : public SourceVideoServer
{
public:
    explicit SourceVideoServerWebp (int outputPixelFormat, int maxLines = 1200);
    ~SourceVideoServerWebp() override;

    std::string getName() const override { return "SourceVideoServerWebp"; }
    bool decodesKindOf (const std::string& uri) const override { return isAnimatedWebp (uri); }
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
    double getSeekPreroll() const override { return 0.0; }
    double getKeyFrameTimeBefore (double) override { return -1.0; }

    double decodeFrames (SourceVideoClientImageCache* cache, int count, int listIndex, vice::StoppableObject* stop) override;
    int seek (double time) override;
    bool seekTo (double time, bool flag, vice::StoppableObject* stop) override;
    bool seekToNear (double time, double slack, vice::StoppableObject* stop) override;
    void seekToAsync (double time, bool flag) override;
    void startPendingSeek() override { seeks.startPending(); }
    void cancelSeeks (int timeoutMs = 1000) override { seeks.cancel (timeoutMs); }
    double getStartTime() const override { return 0.0; }
    double getSeekTarget() const override { return seekTarget.load(); }
    void setMark (double time) override { mark.store (time); }
    double getMark() const override { return mark.load(); }
    double getCurrentTime() const override;

private:
    bool openFile (const std::string& uri);
    void freeAll();
    /** The time of the picture delivered after the one at the time: the frame's again while it
        lasts, else the next frame's start; -1 after the last. */
    double pictureAfter (double time) const;
    /** The time of the picture shown at the time: the last delivered at or before it. */
    double pictureAt (double time) const;
    /** Brings the canvas to the frame; false when stopped or when a picture cannot be decoded. */
    bool decodeTo (int frame, vice::StoppableObject* stop);
    bool convert (std::uint8_t* picture);
    /** Says once, by a log line, that the file's pictures stop where one cannot be decoded. */
    void reportDamage();

    const int outputPixelFormat;
    const int maxLines;

    juce::CriticalSection serverLock;
    mutable juce::CriticalSection uriLock;
    std::string uri;

    std::unique_ptr<media::WebpAnimation> animation;
    double period = 0.0;      // the shortest frame's time: every picture list's step
    double nextPicture = -1.0; // the time of the picture decodeFrames delivers next; -1 at the end
    bool damageReported = false;
    std::atomic<double> duration { 0.0 }, frameRate { 25.0 }, width { 0.0 }, height { 0.0 }, aspectRatio { 1.0 };
    std::atomic<int> pictureSize { 0 }, sourcePixelFormat { -1 };
    std::atomic<double> seekTarget { -1.0 }, lastPictureTime { -1.0 }, mark { -1.0 };

    AVFrame* canvasFrame = nullptr; // the decoder's canvas as the scaler's source
    ThreadedScaler scaler { 2 };
    SourceVideoSeekJobs seeks { *this };

    JUCE_DECLARE_NON_COPYABLE (SourceVideoServerWebp)
};

} // namespace video
