#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <mutex>

struct AVFormatContext;
struct AVIOContext;

namespace media
{

/** FFmpeg's demuxing of a container read from one of our streams: the file is never named to
    FFmpeg, so no part of its name (a "%d", a protocol) changes what is opened, and a container
    that names further resources (playlists, references) may only reach local files. */
struct FfmpegInput
{
    /** FFmpeg's opening and closing of contexts are not safe to run side by side: held around them. */
    static std::mutex& openCloseLock();

    /** Opens the container over the stream (which must outlive it) and reads its streams'
        parameters. Null on failure, with the reason. Call with openCloseLock held. */
    static AVFormatContext* open (juce::InputStream& stream, AVIOContext*& io, juce::String& error);

    /** Frees what open made; both end null. Call with openCloseLock held. */
    static void close (AVFormatContext*& format, AVIOContext*& io);

    static juce::String errorText (int averror);

    /** FFmpeg's read and seek callbacks over a juce::InputStream passed as their opaque pointer,
        for any AVIOContext that reads one of our streams. A seek FFmpeg asks in a way it does not
        define (an unknown whence) fails rather than being taken for another. */
    static int readFromStream (void* stream, uint8_t* buffer, int size);
    static int64_t seekInStream (void* stream, int64_t offset, int whence);
};

} // namespace media
