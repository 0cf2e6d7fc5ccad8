#pragma once

#include <juce_events/juce_events.h>

extern "C"
{
struct AVCodec;
struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
}

namespace ffmpegutils
{

/** The one way the transcoder and the FFmpeg audio format call FFmpeg where calls must not overlap.
    Opening, analysing and closing media, adding streams and opening and closing codecs take the
    process-wide shared lock and then the wrapper's own; reading, seeking, flushing and codec lookup
    take the own lock only. The video engine's wrapper takes the shared lock before its own, so the
    lock order is always shared, then own. Any thread. */
class AvWrapper : public juce::DeletedAtShutdown
{
public:
    JUCE_DECLARE_SINGLETON (AvWrapper, false)
    ~AvWrapper() override;

    /** The process-wide lock; it outlives every wrapper. Re-entrant. */
    static juce::CriticalSection& getSharedLock() noexcept;
    static void enterSharedLock() noexcept { getSharedLock().enter(); }
    static void exitSharedLock() noexcept { getSharedLock().exit(); }

    /** The demuxers media from outside may be read by, comma-separated as FFmpeg's whitelist takes
        them: audio and video containers only, never playlists, concatenation lists or image
        sequences that would name further resources. */
    static const char* allowedDemuxers() noexcept;

    /** Opens media from outside. With a format context that carries its own I/O (custom I/O over a
        stream), the url is empty and no protocol may be opened at all; otherwise only an absolute
        path of a regular file is opened, through the file protocol alone. Either way only the
        allowed demuxers may read it, and nothing the media names is ever followed. */
    int openInput (AVFormatContext** format, const char* path);
    /** Opens a file the program itself wrote (its own temporary sound and video files). */
    int openOwnFile (AVFormatContext** format, const juce::File& file);
    int findStreamInfo (AVFormatContext* format);
    void closeInput (AVFormatContext** format);
    AVStream* newStream (AVFormatContext* format, int id);
    int openCodec (AVCodecContext* codec, const AVCodec* implementation, AVDictionary** options);
    void freeCodec (AVCodecContext** codec);

    int readFrame (AVFormatContext* format, AVPacket* packet);
    int seekFrame (AVFormatContext* format, int stream, long long timestamp, int flags);
    void flushBuffers (AVCodecContext* codec);
    const AVCodec* findDecoder (int codecId);
    const AVCodec* findEncoder (int codecId);
    AVFrame* allocFrame();
    void freeFrame (AVFrame** frame);

private:
    AvWrapper();

    /** Holds the shared lock, then the own lock. */
    class OpenCloseLock
    {
    public:
        explicit OpenCloseLock (AvWrapper& wrapper);
        ~OpenCloseLock();

    private:
        juce::CriticalSection& own;
    };

    int openInputWithOptions (AVFormatContext** format, const char* url, const char* protocols);

    juce::CriticalSection ownLock;

    JUCE_DECLARE_NON_COPYABLE (AvWrapper)
};

} // namespace ffmpegutils
