#pragma once

#include <juce_core/juce_core.h>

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
};

} // namespace media
