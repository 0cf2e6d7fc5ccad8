#pragma once

#include <juce_core/juce_core.h>

namespace long_clips
{

/** A minute of a tone in one sound codec and container, as performers bring long clips: long
    enough that a pad streams it rather than holding it whole. */
struct SoundCodec
{
    const char* file;
    const char* codec;
};

inline const SoundCodec codecs[] = {
    { "aac.mp4", "-c:a aac" },           { "aac.flv", "-c:a aac" },          { "mp3.avi", "-c:a libmp3lame" },
    { "mp2.mpg", "-c:a mp2" },           { "vorbis.ogg", "-c:a libvorbis" }, { "opus.webm", "-c:a libopus" },
    { "ac3.ts", "-c:a ac3" },            { "wmav2.wmv", "-c:a wmav2" },      { "flac.mkv", "-c:a flac" },
    { "pcm.mov", "-c:a pcm_s16le" },     { "mp3.mp3", "-c:a libmp3lame" },   { "opus.opus", "-c:a libopus" },
    { "aac.m4a", "-c:a aac" },           { "wavpack.wv", "-c:a wavpack" },   { "eac3.mka", "-c:a eac3" },
};

constexpr double clipSeconds = 60.0;

/** Places a playing clip is sent to, in seconds, in order: forward, back, to the start, near the
    end, and into the first second. */
inline const double jumps[] = { 0.0, 20.0, 41.5, 5.0, 0.0, 57.0, 0.25, 33.3, 0.0 };

/** The file's first tenth of a second is not judged: encoders without an edit list (MP3, FLV,
    AVI) put their priming silence there. Nor is its last, where encoders pad the final frame. */
constexpr double unjudgedSeconds = 0.1;

/** Sixty seconds of a tone in the codec; empty, or the reason ffmpeg could not make it. */
inline juce::String make (const SoundCodec& codec, const juce::File& file)
{
    juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                                  "sine=f=330:d=" + juce::String ((int) clipSeconds) };
    arguments.addTokens (codec.codec, " ", "");
    arguments.add (file.getFullPathName());
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut))
        return "ffmpeg is missing: install Debian's ffmpeg package to make the test's media";

    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (120000) && process.getExitCode() == 0 ? juce::String() : output;
}

inline std::string testNameOf (const SoundCodec& codec)
{
    return juce::String (codec.file).replaceCharacter ('.', '_').toStdString();
}

} // namespace long_clips
