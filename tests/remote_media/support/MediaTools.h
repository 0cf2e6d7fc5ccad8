#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace remote_media_test
{

/** A private folder of generated recordings, and what the command-line FFmpeg tools say about the
    files made from them. Deleted with the object. */
class MediaTools
{
public:
    MediaTools();
    ~MediaTools();

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Generates name from an FFmpeg filter source, e.g. "sine=frequency=440:duration=2"; the extra
        arguments go before the output (codec, channels, ...). Empty on failure. */
    juce::File generate (const juce::String& name, const juce::String& source, const juce::StringArray& extra = {}) const;

    /** Runs a tool; its standard output and error together, or empty with ok false when it failed. */
    static juce::String run (const juce::StringArray& arguments, bool& ok);

    /** The sound of the file decoded by FFmpeg's own tool to signed 16-bit interleaved samples. */
    juce::MemoryBlock decodePcm (const juce::File& media) const;
    /** What FFmpeg reports while decoding every frame of every track; empty when all decoded. */
    static juce::String decodingErrors (const juce::File& media);
    /** One ffprobe entry of a track, e.g. ("a:0", "stream=duration_ts"). */
    static juce::String probe (const juce::File& media, const juce::String& track, const juce::String& entry);
    /** The presentation time (ms) of every picture of the first video track, in decoding order. */
    static std::vector<juce::int64> videoFrameTimesMs (const juce::File& media);

private:
    const juce::File folder;
};

} // namespace remote_media_test
