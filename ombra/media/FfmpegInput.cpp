/*
 * Lets FFmpeg demux a container out of a juce::InputStream. open builds an AVIOContext whose
 * callbacks read and seek in the stream, hangs it on a format context and has FFmpeg examine the
 * container; close takes both down again. The two contexts belong together: FFmpeg does not free
 * an I/O context supplied from outside, so close does that itself. Neither function takes
 * openCloseLock, which is not recursive and is left to the caller.
 */
#include "ombra/media/FfmpegInput.h"

extern "C"
{
#include <libavformat/avformat.h>
}

namespace media
{

namespace ffmpeg_input
{
constexpr int ioBufferSize = 65536;
} // namespace ffmpeg_input

int FfmpegInput::readFromStream (void* stream, uint8_t* buffer, int size)
{
    const auto n = static_cast<juce::InputStream*> (stream)->read (buffer, size);
    // FFmpeg expects the end of data as AVERROR_EOF, not as 0; a failed read is reported as the
    // end too.
    return n > 0 ? n : AVERROR_EOF;
}

int64_t FfmpegInput::seekInStream (void* opaque, int64_t offset, int whence)
{
    auto* stream = static_cast<juce::InputStream*> (opaque);
    // AVSEEK_FORCE is a flag that may be added to the whence, so it is removed before comparing.
    const auto how = whence & ~AVSEEK_FORCE;

    // A question, not a seek: the stream's position must not move.
    if (how == AVSEEK_SIZE)
        return stream->getTotalLength();

    const auto target = how == SEEK_CUR ? stream->getPosition() + offset
                      : how == SEEK_END ? stream->getTotalLength() + offset
                      : how == SEEK_SET ? offset
                                        : -1;
    return target >= 0 && stream->setPosition (target) ? stream->getPosition() : -1;
}

std::mutex& FfmpegInput::openCloseLock()
{
    static std::mutex lock;
    return lock;
}

juce::String FfmpegInput::errorText (int averror)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror (averror, text, sizeof (text));
    return text;
}

AVFormatContext* FfmpegInput::open (juce::InputStream& stream, AVIOContext*& io, juce::String& error)
{
    using namespace ffmpeg_input;
    auto* ioBuffer = static_cast<unsigned char*> (av_malloc (ioBufferSize));
    io = ioBuffer != nullptr ? avio_alloc_context (ioBuffer, ioBufferSize, 0, &stream, readFromStream, nullptr, seekInStream)
                             : nullptr;
    auto* format = avformat_alloc_context();

    if (io == nullptr || format == nullptr)
    {
        // Without an I/O context nothing has taken over the buffer, so it is freed here; otherwise
        // close frees it through io.
        if (io == nullptr)
            av_free (ioBuffer);

        avformat_free_context (format);
        format = nullptr;
        close (format, io);
        error = "Media opening: " + errorText (AVERROR (ENOMEM));
        return nullptr;
    }

    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    auto result = avformat_open_input (&format, nullptr, nullptr, &options);
    av_dict_free (&options);

    if (result < 0)
    {
        format = nullptr; // freed by the failed open
        close (format, io);
        error = "Media opening: " + errorText (result);
        return nullptr;
    }

    if ((result = avformat_find_stream_info (format, nullptr)) < 0)
    {
        close (format, io);
        error = "Media stream info: " + errorText (result);
        return nullptr;
    }

    return format;
}

void FfmpegInput::close (AVFormatContext*& format, AVIOContext*& io)
{
    avformat_close_input (&format);

    if (io != nullptr)
    {
        // Freed through io->buffer and not the pointer open allocated, because FFmpeg may have
        // replaced the buffer meanwhile.
        av_freep (&io->buffer);
        avio_context_free (&io);
    }
}

} // namespace media
