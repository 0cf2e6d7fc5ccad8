/*
 * Makes numbered test videos by running ffmpeg in a temporary folder that is deleted with the
 * object. The encoder writes the frame number into the picture as stripes and the pixel reader
 * takes it out again, so both must keep the same stripe width and bit order. A failed run travels
 * up as an empty string and leaves the caller with an empty File.
 */
#include "TestMedia.h"

#include "tests/support/TempFolder.h"

namespace video_test
{

TestMedia::TestMedia() : folder (test_support::createUniqueTempFolder ("video-media-")) {}

TestMedia::~TestMedia()
{
    folder.deleteRecursively();
}

juce::String TestMedia::run (const juce::StringArray& arguments, int timeoutMs)
{
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return {};
    // Reads to the end before waiting: a child with a full pipe would block and not finish.
    auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (timeoutMs) || process.getExitCode() != 0)
        return {};
    // Success without output becomes "ok", because make() takes an empty string for failure.
    return output.isEmpty() ? juce::String ("ok") : output;
}

juce::File TestMedia::make (const juce::String& name, int width, int height, const juce::String& rate, double seconds,
                            const juce::StringArray& codecArgs, bool withSound)
{
    const auto target = folder.getChildFile (name);
    juce::StringArray args { "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                             "color=black:s=" + juce::String (width) + "x" + juce::String (height) + ":r=" + rate + ":d="
                                 + juce::String (seconds)
                                 + ",format=gray,geq=lum='255*mod(floor(N/pow(2\\,floor(X/8)))\\,2)'" };
    if (withSound)
        args.addArray ({ "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + juce::String (seconds) });
    args.addArray (codecArgs);
    if (withSound)
        args.addArray ({ "-c:a", "aac" });
    args.add (target.getFullPathName());
    return run (args).isNotEmpty() ? target : juce::File();
}

juce::File TestMedia::makeAlternatingWebp (const juce::String& name, int width, int height, int frames)
{
    // At rate 10, frames / 10.0 seconds hold that many frames. setpts then moves frame 3 to 1 *
    // 400 + 1 * 100 = 500 ms, and passthrough keeps such uneven times.
    return make (name, width, height, "10", frames / 10.0,
                 { "-vf", "settb=1/1000,setpts='(floor(N/2)*400+mod(N\\,2)*100)/1000/TB'", "-fps_mode", "passthrough", "-c:v",
                   "libwebp_anim", "-lossless", "1", "-loop", "0" });
}

int TestMedia::frameNumberOf (const std::uint8_t* bgra, int width, int height)
{
    const auto* row = bgra + (size_t) (height / 2) * (size_t) width * 4;
    int number = 0;
    // Samples the green byte in the middle of each stripe, away from blurred borders; a width of
    // 64 gives bits 0 to 7.
    for (int bit = 0; bit * 8 + 4 < width && bit < 16; ++bit)
        if (row[(size_t) (bit * 8 + 4) * 4 + 1] > 128)
            number |= 1 << bit;
    return number;
}

} // namespace video_test
