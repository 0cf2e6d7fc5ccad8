#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

extern "C"
{
struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
}

namespace vice
{
class StoppableObject;
}

namespace video
{

/** The one way the video code calls FFmpeg. Reading, decoding and seeking take the wrapper's own
    lock; opening and closing formats and codecs first take the process-wide FFmpeg lock that the
    transcoder shares (when it has been given), then the own lock. Any thread. */
class AvWrapper
{
public:
    static AvWrapper& getInstance();

    /** The process-wide FFmpeg lock; until it is given, opening and closing take the own lock only. */
    void setSharedLock (juce::CriticalSection* lock) noexcept { sharedLock.store (lock); }

    /** Opens a media file of the user's or a pack's. Only an absolute path of a regular file is
        opened, through FFmpeg's file protocol alone and by the demuxers of the video formats we
        play: never a URL, a device, a pipe or a playlist naming other resources. The stop object
        (may be null) interrupts a slow open. Answers 0 or a negative FFmpeg error. */
    int openInput (AVFormatContext** format, const std::string& path, vice::StoppableObject* stop);
    /** openInput with another list of demuxers (comma-separated FFmpeg names). */
    int openInput (AVFormatContext** format, const std::string& path, vice::StoppableObject* stop, const char* demuxers);
    int findStreamInfo (AVFormatContext* format);
    int findBestStream (AVFormatContext* format, int type);
    int openCodec (AVCodecContext* codec, const AVCodec* decoder);
    void freeCodec (AVCodecContext** codec);
    void closeInput (AVFormatContext** format);
    AVStream* newStream (AVFormatContext* format, int id);

    int readFrame (AVFormatContext* format, AVPacket* packet);
    int seekFrame (AVFormatContext* format, int stream, long long timestamp, int flags);
    int sendPacket (AVCodecContext* codec, const AVPacket* packet);
    int receiveFrame (AVCodecContext* codec, AVFrame* frame);
    void flushBuffers (AVCodecContext* codec);

    /** From now on an error FFmpeg reports while reading the format or decoding with the codec
        (either may be null) sets the flag, which must outlive both: how a reader learns that its
        file is damaged.
        The video code keeps the opaque fields of its contexts for this alone. */
    static void reportDamageTo (AVFormatContext* format, AVCodecContext* codec, std::atomic<bool>& flag) noexcept;
    /** The demuxers openInput allows, comma-separated, as FFmpeg's format whitelist takes them. */
    static const char* allowedDemuxers() noexcept;

private:
    AvWrapper();

    /** Holds the shared lock (when set) and then the own lock. */
    class OpenCloseLock
    {
    public:
        explicit OpenCloseLock (AvWrapper& wrapper);
        ~OpenCloseLock();

    private:
        juce::CriticalSection* shared;
        juce::CriticalSection& own;
    };

    std::atomic<juce::CriticalSection*> sharedLock { nullptr };
    juce::CriticalSection ownLock;

    JUCE_DECLARE_NON_COPYABLE (AvWrapper)
};

} // namespace video
