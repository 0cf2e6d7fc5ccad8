/*
 * Makes media files with command-line tools in a temporary folder and compares what a reader gives
 * with what those tools decode. A test runs commands through MediaFolder, takes a reference from
 * referenceDecode, reads the same file through readAll and passes both to largestDifference. The
 * reference is itself read back from a float WAV through readAll, so both sides have the same
 * planar form.
 */
#include "MediaFixtures.h"
#include "tests/support/TempFolder.h"

namespace media_fixtures
{

MediaFolder::MediaFolder()
    : folder (test_support::createUniqueTempFolder ("ombra-media-"))
{
}

MediaFolder::~MediaFolder()
{
    folder.deleteRecursively();
}

bool MediaFolder::run (const juce::String& command) const
{
    juce::StringArray arguments;
    // No quote characters are given, so quotes do not group words and an argument cannot contain a
    // space.
    arguments.addTokens (command, " ", "");

    for (auto& argument : arguments)
        if (argument.startsWith ("@"))
            argument = folder.getChildFile (argument.substring (1)).getFullPathName();

    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return false;

    // Reading until the output ends keeps the tool from blocking on a full pipe; only then is its
    // exit waited for.
    process.readAllProcessOutput();
    return process.waitForProcessToFinish (120000) && process.getExitCode() == 0;
}

Decoded MediaFolder::referenceDecode (const juce::String& name) const
{
    Decoded decoded;
    const auto isMp3 = name.endsWithIgnoreCase (".mp3");
    const auto reference = file (name + ".reference.wav");

    // mpg123 decodes without gapless trimming, as the program's MP3 reader does.
    const auto command = isMp3 ? "mpg123 -q --no-gapless -e f32 -w @" + name + ".reference.wav @" + name
                               : "ffmpeg -v error -y -i @" + name + " -c:a pcm_f32le -f wav @" + name + ".reference.wav";

    // Failure gives an empty Decoded of length 0, which callers catch by checking the length.
    if (! run (command))
        return decoded;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (reference.createInputStream().release(), true));

    if (reader == nullptr)
        return decoded;

    bool ok = false;
    return readAll (*reader, 0, (int) reader->lengthInSamples, ok);
}

Decoded readAll (juce::AudioFormatReader& reader, juce::int64 start, int count, bool& ok)
{
    Decoded decoded;
    decoded.channels = (int) reader.numChannels;
    decoded.samples.assign ((size_t) decoded.channels, std::vector<float> ((size_t) count));
    std::vector<float*> pointers;

    for (auto& channel : decoded.samples)
        pointers.push_back (channel.data());

    // The buffer only refers to the vectors' memory, so the read writes straight into the result.
    juce::AudioBuffer<float> buffer (pointers.data(), decoded.channels, count);
    ok = reader.read (&buffer, 0, count, start, true, true);
    return decoded;
}

float largestDifference (const Decoded& reference, const Decoded& read, juce::int64 referenceStart)
{
    float largest = 0;

    for (int c = 0; c < std::min (reference.channels, read.channels); ++c)
        for (size_t i = 0; i < read.samples[(size_t) c].size(); ++i)
        {
            // Outside the reference silence is expected: with a start of -200, samples 0 to 199
            // are compared with zero and sample 200 with reference sample 0.
            const auto r = (juce::int64) i + referenceStart;
            const auto expected = r >= 0 && r < reference.length() ? reference.samples[(size_t) c][(size_t) r] : 0.0f;
            largest = std::max (largest, std::abs (expected - read.samples[(size_t) c][i]));
        }

    return largest;
}

} // namespace media_fixtures
