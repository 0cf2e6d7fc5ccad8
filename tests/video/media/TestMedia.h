#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace video_test
{

/** Video files made for a test by the ffmpeg program, in its own folder. Every picture carries
    its frame number as a row of black and white stripes, 8 pixels wide, lowest bit first, so a
    test reads which frame it was shown from the picture itself. */
class TestMedia
{
public:
    TestMedia();
    ~TestMedia();

    /** Encodes `seconds` of numbered frames; codecArgs are ffmpeg's output options
        (e.g. {"-c:v", "libx264"}), rate an ffmpeg rate ("25", "30000/1001"). */
    juce::File make (const juce::String& name, int width, int height, const juce::String& rate, double seconds,
                     const juce::StringArray& codecArgs, bool withSound = false);

    /** An animated WebP of numbered frames (lossless, so that the stripes stay exact) made by
        ffmpeg's libwebp encoder, the frames lasting 100 and 300 ms by turns: frame n starts at
        startOfAlternatingFrame (n). The last one lasts as long as the encoder ends it. */
    juce::File makeAlternatingWebp (const juce::String& name, int width, int height, int frames);
    static double startOfAlternatingFrame (int frame) { return frame / 2 * 400.0 + frame % 2 * 100.0; }

    /** Runs ffmpeg (or ffprobe) with the arguments; its standard output, empty on failure. */
    static juce::String run (const juce::StringArray& arguments, int timeoutMs = 120000);

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& getFolder() const noexcept { return folder; }

    /** The frame number a BGRA picture (rows of width × 4 bytes) carries; -1 for no stripes. */
    static int frameNumberOf (const std::uint8_t* bgra, int width, int height);

private:
    juce::File folder;
};

} // namespace video_test
