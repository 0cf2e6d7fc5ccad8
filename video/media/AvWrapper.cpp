/*
 * Opens, reads, seeks and decodes media through FFmpeg, with calls from different threads
 * serialised by locks. A caller opens an input, looks up its streams, opens a codec and then
 * passes packets in and takes frames out, closing both at the end. Errors come back as FFmpeg's
 * own return codes, and also as a flag: reportDamageTo leaves the flag's address in a context,
 * where the log callback finds it.
 */
#include "video/media/AvWrapper.h"

#include "base/vice/StoppableObject.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>

namespace video
{

namespace av_wrapper
{
// stat follows symbolic links, so a link to a regular file passes, while directories, pipes and
// devices fail before FFmpeg sees them.
bool isRegularFile (const std::string& path)
{
    struct stat status {};
    return ! path.empty() && path.front() == '/' && ::stat (path.c_str(), &status) == 0 && S_ISREG (status.st_mode);
}

// FFmpeg polls this during blocking input and gives up once it answers 1. The context keeps the
// stop pointer after opening, so a stop object must outlive the context.
int interrupted (void* opaque)
{
    auto* stop = static_cast<vice::StoppableObject*> (opaque);
    return stop != nullptr && stop->shouldStop() ? 1 : 0;
}

/** The flag an errored context points to by its opaque field, or null. */
std::atomic<bool>* damageFlagOf (void* context)
{
    if (context == nullptr)
        return nullptr;
    // An FFmpeg context that logs begins with a pointer to its AVClass. Comparing that pointer
    // first keeps the casts below to the two types whose opaque field holds a flag.
    const auto* kind = *static_cast<const AVClass* const*> (context);
    if (kind == avformat_get_class())
        return static_cast<std::atomic<bool>*> (static_cast<AVFormatContext*> (context)->opaque);
    if (kind == avcodec_get_class())
        return static_cast<std::atomic<bool>*> (static_cast<AVCodecContext*> (context)->opaque);
    return nullptr;
}

void noteDamage (void* context, int level, const char*, va_list)
{
    // Lower levels are graver: AV_LOG_ERROR is 16, so fatal (8) passes and a warning (24) is
    // dropped.
    if (level > AV_LOG_ERROR)
        return;
    if (auto* damaged = damageFlagOf (context))
        damaged->store (true);
}
} // namespace av_wrapper

// The shared pointer is read once, so the destructor leaves the very lock that was entered even if
// setSharedLock is called in between.
AvWrapper::OpenCloseLock::OpenCloseLock (AvWrapper& wrapper) : shared (wrapper.sharedLock.load()), own (wrapper.ownLock)
{
    // Shared before own, in every opening and closing call: two threads taking them in opposite
    // orders could block each other for good.
    if (shared != nullptr)
        shared->enter();
    own.enter();
}

AvWrapper::OpenCloseLock::~OpenCloseLock()
{
    own.exit();
    if (shared != nullptr)
        shared->exit();
}

AvWrapper::AvWrapper()
{
    // FFmpeg's messages would go to standard error from the decoding threads, many for one
    // damaged file: its reader is told instead, and reports the file once.
    av_log_set_callback (av_wrapper::noteDamage);
}

AvWrapper& AvWrapper::getInstance()
{
    // Construction on first use is thread-safe in C++, and it also installs the log callback.
    static AvWrapper instance;
    return instance;
}

void AvWrapper::reportDamageTo (AVFormatContext* format, AVCodecContext* codec, std::atomic<bool>& flag) noexcept
{
    if (format != nullptr)
        format->opaque = &flag;
    if (codec != nullptr)
        codec->opaque = &flag;
}

const char* AvWrapper::allowedDemuxers() noexcept
{
    // Pictures come through the single-picture demuxers, never image2, which reads a "%d" in a
    // file's name as a numbered sequence of other files.
    return "mov,matroska,webm,avi,mpeg,mpegts,mpegvideo,m4v,flv,asf,gif,cdg,ogg,mjpeg,dv,mxf,nut,yuv4mpegpipe,"
           "apng,webp_pipe,tiff_pipe,png_pipe,jpeg_pipe,bmp_pipe,gif_pipe";
}

int AvWrapper::openInput (AVFormatContext** format, const std::string& path, vice::StoppableObject* stop)
{
    return openInput (format, path, stop, allowedDemuxers());
}

int AvWrapper::openInput (AVFormatContext** format, const std::string& path, vice::StoppableObject* stop, const char* demuxers)
{
    *format = nullptr;
    if (! av_wrapper::isRegularFile (path))
        return AVERROR (ENOENT);

    // Allocated here rather than by avformat_open_input, because the interrupt callback must be in
    // place before the open starts reading.
    auto* context = avformat_alloc_context();
    if (context == nullptr)
        return AVERROR (ENOMEM);
    context->interrupt_callback.callback = av_wrapper::interrupted;
    context->interrupt_callback.opaque = stop;

    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    av_dict_set (&options, "format_whitelist", demuxers, 0);
    const auto url = "file:" + path;
    int result;
    {
        const OpenCloseLock sl (*this);
        result = avformat_open_input (&context, url.c_str(), nullptr, &options);
    }
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free (&options);
    if (result == 0)
        *format = context; // a failed open has freed the context
    return result;
}

int AvWrapper::findStreamInfo (AVFormatContext* format)
{
    // Probing may open decoders of its own, hence the lock for opening and closing.
    const OpenCloseLock sl (*this);
    return avformat_find_stream_info (format, nullptr);
}

int AvWrapper::findBestStream (AVFormatContext* format, int type)
{
    const OpenCloseLock sl (*this);
    // The two -1 values ask for no particular stream and no related one; the answer is a stream
    // index or a negative error.
    return av_find_best_stream (format, (AVMediaType) type, -1, -1, nullptr, 0);
}

int AvWrapper::openCodec (AVCodecContext* codec, const AVCodec* decoder)
{
    const OpenCloseLock sl (*this);
    return avcodec_open2 (codec, decoder, nullptr);
}

void AvWrapper::freeCodec (AVCodecContext** codec)
{
    const OpenCloseLock sl (*this);
    // Closes the codec as well as freeing it, and sets the caller's pointer to null.
    avcodec_free_context (codec);
}

void AvWrapper::closeInput (AVFormatContext** format)
{
    const OpenCloseLock sl (*this);
    avformat_close_input (format);
}

AVStream* AvWrapper::newStream (AVFormatContext* format, int id)
{
    const OpenCloseLock sl (*this);
    auto* stream = avformat_new_stream (format, nullptr);
    // Null when allocation failed; otherwise the stream belongs to the format and is freed with
    // it.
    if (stream != nullptr)
        stream->id = id;
    return stream;
}

int AvWrapper::readFrame (AVFormatContext* format, AVPacket* packet)
{
    const juce::ScopedLock sl (ownLock);
    return av_read_frame (format, packet);
}

int AvWrapper::seekFrame (AVFormatContext* format, int stream, long long timestamp, int flags)
{
    const juce::ScopedLock sl (ownLock);
    return av_seek_frame (format, stream, timestamp, flags);
}

int AvWrapper::sendPacket (AVCodecContext* codec, const AVPacket* packet)
{
    const juce::ScopedLock sl (ownLock);
    // AVERROR(EAGAIN) means that frames must be taken with receiveFrame before this packet is
    // accepted; a null packet starts draining the decoder.
    return avcodec_send_packet (codec, packet);
}

int AvWrapper::receiveFrame (AVCodecContext* codec, AVFrame* frame)
{
    const juce::ScopedLock sl (ownLock);
    return avcodec_receive_frame (codec, frame);
}

void AvWrapper::flushBuffers (AVCodecContext* codec)
{
    const juce::ScopedLock sl (ownLock);
    // Needed after a seek, or frames buffered from the old position would still come out.
    avcodec_flush_buffers (codec);
}

} // namespace video
