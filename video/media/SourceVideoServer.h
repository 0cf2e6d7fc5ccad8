#pragma once

#include <memory>
#include <string>

namespace vice
{
class StoppableObject;
}

namespace video
{

class SourceVideoClientImageCache;

/** One opened video file and its decoder, writing converted pictures stamped with their time
    (ms, the file's own time line) into the image lists of a video file source. Times are
    milliseconds; -1 means none. Made, owned and driven by the decoder server pool, and for a
    still by the image extractor. */
class SourceVideoServer
{
public:
    virtual ~SourceVideoServer() = default;

    /** The kind of server that decodes the file: libwebp's for an animated WebP (which FFmpeg
        does not decode), FFmpeg's for every other. Pictures are at most maxLines high. */
    static std::unique_ptr<SourceVideoServer> makeFor (const std::string& uri, int outputPixelFormat, int maxLines = 1200);
    /** Whether the uri names an animated WebP file (an absolute path in strictly valid UTF-8). */
    static bool isAnimatedWebp (const std::string& uri);
    /** Whether the server is the kind makeFor makes for the file. */
    virtual bool decodesKindOf (const std::string& uri) const = 0;

    virtual std::string getName() const = 0;
    virtual bool open (const std::string& uri) = 0;
    /** Opens through an opening job run at once on the calling thread; starts a pending exact seek. */
    virtual bool openWithJob (const std::string& uri) = 0;
    virtual void close() = 0;
    virtual std::string getUri() const = 0;
    virtual double getDuration() const = 0;
    virtual double getFrameRate() const = 0;
    /** Bytes of one converted picture; 0 when nothing is open or the file has no picture. */
    virtual int getPictureSize() const = 0;
    virtual double getAspectRatio() const = 0;
    virtual double getWidth() const = 0;
    virtual double getHeight() const = 0;
    virtual int getSourcePixelFormat() const = 0;
    virtual double getSeekPreroll() const = 0;
    virtual double getKeyFrameTimeBefore (double time) = 0;

    /** Decodes on until count pictures went into list listIndex of the cache (none with no
        cache); answers the last picture's time, or -1 at the end of the file, on a stop or an error. */
    virtual double decodeFrames (SourceVideoClientImageCache* cache, int count, int listIndex, vice::StoppableObject* stop) = 0;
    /** Coarse seek to the key frame at or before the time: 0, or -1 on failure. */
    virtual int seek (double time) = 0;
    /** Exact seek: the next picture decoded is the one shown at time (clip time). */
    virtual bool seekTo (double time, bool flag, vice::StoppableObject* stop) = 0;
    /** seekTo that, when the file ends before the time, lands on its last picture if that lies
        less than slack × (target time) before the target. */
    virtual bool seekToNear (double time, double slack, vice::StoppableObject* stop) = 0;
    virtual void seekToAsync (double time, bool flag) = 0;
    virtual void startPendingSeek() = 0;
    /** Interrupts this server's exact seeks and waits (-1: for ever) until none runs. */
    virtual void cancelSeeks (int timeoutMs = 1000) = 0;
    virtual double getStartTime() const = 0;
    virtual double getSeekTarget() const = 0;
    virtual void setMark (double time) = 0;
    virtual double getMark() const = 0;
    /** The seek target after an exact seek until the next picture, else the last picture's time. */
    virtual double getCurrentTime() const = 0;

protected:
    /** Logs, once a file is found damaged, that the last good picture stays; the file is named by
        its uri when that is valid UTF-8, else by the words given. */
    void logDamage (const char* unnamedFile) const;
};

} // namespace video
