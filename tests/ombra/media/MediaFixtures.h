#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace media_fixtures
{

/** Planar float samples of a reference decode. */
struct Decoded
{
    int channels = 0;
    std::vector<std::vector<float>> samples;
    juce::int64 length() const { return samples.empty() ? 0 : (juce::int64) samples[0].size(); }
};

/** A temporary folder of media files made with the command-line tools, deleted with the object. */
class MediaFolder
{
public:
    MediaFolder();
    ~MediaFolder();

    /** Runs the command (arguments split on spaces, files named relative to the folder); false on failure. */
    bool run (const juce::String& command) const;
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** The reference decode: mpg123 for MP3 files, ffmpeg for every other file. */
    Decoded referenceDecode (const juce::String& name) const;

private:
    juce::File folder;
};

/** Reads the whole range from a reader into planar floats; the result of the read goes to ok. */
Decoded readAll (juce::AudioFormatReader& reader, juce::int64 start, int count, bool& ok);

/** Largest difference between the reader's samples and the reference over the range. */
float largestDifference (const Decoded& reference, const Decoded& read, juce::int64 referenceStart);

} // namespace media_fixtures
