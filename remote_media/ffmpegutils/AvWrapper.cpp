/*
 * Serialises FFmpeg calls behind two re-entrant locks and limits what an opened input may be. Both
 * openInput and openOwnFile end in openInputWithOptions, which hands the whitelists to FFmpeg
 * under OpenCloseLock. Calls that set up or tear down a context or codec also use OpenCloseLock,
 * while packet reading, seeking, flushing, lookups and frame handling take ownLock directly.
 * Failures come back as error codes or null pointers for the caller to check.
 */
#include "remote_media/ffmpegutils/AvWrapper.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <sys/stat.h>

namespace ffmpegutils
{

JUCE_IMPLEMENT_SINGLETON (AvWrapper)

namespace av_wrapper
{
bool isRegularFile (const juce::String& path)
{
    // stat follows symbolic links, so a link to a regular file passes, while a directory, a device
    // or a relative path does not.
    struct stat status {};
    return path.startsWithChar ('/') && ::stat (path.toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
}
} // namespace av_wrapper

AvWrapper::OpenCloseLock::OpenCloseLock (AvWrapper& wrapper) : own (wrapper.ownLock)
{
    // Waiting happens before own is held, so a thread queued for the shared lock does not block
    // reads on this wrapper. A caller that already holds the shared lock, such as
    // FfmpegAudioFormatReader's constructor, passes straight through.
    getSharedLock().enter();
    own.enter();
}

AvWrapper::OpenCloseLock::~OpenCloseLock()
{
    own.exit();
    getSharedLock().exit();
}

AvWrapper::AvWrapper()
{
    // Damaged media are reported by their readers' results, not by FFmpeg's messages on the console.
    av_log_set_level (AV_LOG_QUIET);
}

AvWrapper::~AvWrapper()
{
    clearSingletonInstance();
}

juce::CriticalSection& AvWrapper::getSharedLock() noexcept
{
    // Never destroyed: the video engine may still hold it while the wrappers are deleted at shutdown.
    static auto* lock = new juce::CriticalSection();
    return *lock;
}

const char* AvWrapper::allowedDemuxers() noexcept
{
    return "mp3,aac,ac3,eac3,asf,mov,matroska,webm,avi,mpeg,mpegts,mpegvideo,m4v,flv,gif,cdg,ogg,wav,flac,aiff";
}

int AvWrapper::openInput (AVFormatContext** format, const char* path)
{
    // A preset pb marks custom I/O: path is then ignored and may be null, but *format must already
    // be allocated.
    if ((*format)->pb != nullptr)
        return openInputWithOptions (format, "", "");

    if (! av_wrapper::isRegularFile (path))
    {
        // avformat_open_input frees the context when it fails, so this early exit does the same
        // and *format is null after either failure.
        avformat_free_context (*format);
        *format = nullptr;
        return AVERROR (ENOENT);
    }

    return openInputWithOptions (format, (juce::String ("file:") + path).toRawUTF8(), "file");
}

int AvWrapper::openOwnFile (AVFormatContext** format, const juce::File& file)
{
    *format = avformat_alloc_context();
    return *format != nullptr ? openInput (format, file.getFullPathName().toRawUTF8()) : AVERROR (ENOMEM);
}

int AvWrapper::openInputWithOptions (AVFormatContext** format, const char* url, const char* protocols)
{
    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", protocols, 0);
    av_dict_set (&options, "format_whitelist", allowedDemuxers(), 0);
    int result;
    {
        const OpenCloseLock sl (*this);
        result = avformat_open_input (format, url, nullptr, &options); // frees the context on failure
    }
    // FFmpeg leaves the entries it did not use in options, so they are freed after success and
    // failure alike.
    av_dict_free (&options);
    return result;
}

int AvWrapper::findStreamInfo (AVFormatContext* format)
{
    const OpenCloseLock sl (*this);
    return avformat_find_stream_info (format, nullptr);
}

void AvWrapper::closeInput (AVFormatContext** format)
{
    const OpenCloseLock sl (*this);
    // Custom I/O is left alone here; its owner frees pb afterwards.
    avformat_close_input (format);
}

AVStream* AvWrapper::newStream (AVFormatContext* format, int id)
{
    const OpenCloseLock sl (*this);
    auto* stream = avformat_new_stream (format, nullptr);

    if (stream != nullptr)
        stream->id = id;

    return stream;
}

int AvWrapper::openCodec (AVCodecContext* codec, const AVCodec* implementation, AVDictionary** options)
{
    const OpenCloseLock sl (*this);
    return avcodec_open2 (codec, implementation, options);
}

void AvWrapper::freeCodec (AVCodecContext** codec)
{
    const OpenCloseLock sl (*this);
    avcodec_free_context (codec);
}

int AvWrapper::readFrame (AVFormatContext* format, AVPacket* packet)
{
    // Without the shared lock, reading can go on while another FFmpeg user is opening or closing
    // media.
    const juce::ScopedLock sl (ownLock);
    return av_read_frame (format, packet);
}

int AvWrapper::seekFrame (AVFormatContext* format, int stream, long long timestamp, int flags)
{
    const juce::ScopedLock sl (ownLock);
    return av_seek_frame (format, stream, timestamp, flags);
}

void AvWrapper::flushBuffers (AVCodecContext* codec)
{
    const juce::ScopedLock sl (ownLock);
    avcodec_flush_buffers (codec);
}

const AVCodec* AvWrapper::findDecoder (int codecId)
{
    const juce::ScopedLock sl (ownLock);
    return avcodec_find_decoder ((AVCodecID) codecId);
}

const AVCodec* AvWrapper::findEncoder (int codecId)
{
    const juce::ScopedLock sl (ownLock);
    return avcodec_find_encoder ((AVCodecID) codecId);
}

AVFrame* AvWrapper::allocFrame()
{
    const juce::ScopedLock sl (ownLock);
    return av_frame_alloc();
}

void AvWrapper::freeFrame (AVFrame** frame)
{
    const juce::ScopedLock sl (ownLock);
    av_frame_free (frame);
}

} // namespace ffmpegutils
