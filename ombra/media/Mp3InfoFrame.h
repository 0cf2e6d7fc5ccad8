#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace ombra
{

/** The frame count and byte count an encoder writes into the first frame of an MP3 stream (the
    frame that says "Xing" or "Info"), read without decoding. */
struct Mp3InfoFrame
{
    /** The info frame at the start of the stream (past an ID3v2 tag) when its byte count accounts
        for the whole stream: the stream ends where the promised bytes end, or with one ID3v1 tag
        after them. Nothing when the first frame is no Layer III info frame giving both counts, or
        when the stream is shorter (cut) or longer (more audio appended) than it promises. Leaves
        the stream's position anywhere. */
    static std::optional<Mp3InfoFrame> readWhole (juce::InputStream& stream);

    juce::int64 samples() const { return frames * samplesPerFrame; }

    juce::int64 frames = 0;   // audio frames after the info frame
    juce::int64 samplesPerFrame = 0;
};

} // namespace ombra
