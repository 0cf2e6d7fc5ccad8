#include "engine/media/MediaLoader.h"
#include "ombra/media/ReaderProperties.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace long_clip_seek_test
{

using marlowfen_engine::MediaLoader;

/** A minute of a tone in one sound codec and container, as performers bring long clips. */
struct SoundCodec
{
    const char* file;
    const char* codec;
};

const SoundCodec codecs[] = {
    { "aac.mp4", "-c:a aac" },           { "aac.flv", "-c:a aac" },          { "mp3.avi", "-c:a libmp3lame" },
    { "mp2.mpg", "-c:a mp2" },           { "vorbis.ogg", "-c:a libvorbis" }, { "opus.webm", "-c:a libopus" },
    { "ac3.ts", "-c:a ac3" },            { "wmav2.wmv", "-c:a wmav2" },      { "flac.mkv", "-c:a flac" },
    { "pcm.mov", "-c:a pcm_s16le" },     { "mp3.mp3", "-c:a libmp3lame" },   { "opus.opus", "-c:a libopus" },
    { "aac.m4a", "-c:a aac" },           { "wavpack.wv", "-c:a wavpack" },   { "eac3.mka", "-c:a eac3" },
};

class LongClipSeek : public testing::TestWithParam<SoundCodec>
{
protected:
    ~LongClipSeek() override
    {
        MediaLoader::deleteInstance();
        folder.deleteRecursively();
    }

    /** Sixty seconds of a tone; empty with the reason when ffmpeg could not make it. */
    juce::String make (const juce::File& file)
    {
        juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "sine=f=330:d=60" };
        arguments.addTokens (GetParam().codec, " ", "");
        arguments.add (file.getFullPathName());
        juce::ChildProcess process;

        if (! process.start (arguments, juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut))
            return "ffmpeg is missing: install Debian's ffmpeg package to make the test's media";

        const auto output = process.readAllProcessOutput();
        return process.waitForProcessToFinish (120000) && process.getExitCode() == 0 ? juce::String() : output;
    }

    juce::File folder = test_support::createUniqueTempFolder ("calderwave-long-clips-");
};

// Playing, the pad's reader is asked for block after block; a jump (a cue, a loop back, a scratch)
// asks for another place. Every block the tone covers must be heard, whichever way the jump went.
TEST_P (LongClipSeek, JumpsForwardBackAndToTheStartReadTheSoundThere)
{
    const auto file = folder.getChildFile (GetParam().file);
    const auto made = make (file);
    ASSERT_TRUE (made.isEmpty()) << made;

    juce::String error;
    std::unique_ptr<juce::AudioFormatReader> reader (MediaLoader::getInstance()->openFile (file, error));
    ASSERT_NE (reader, nullptr) << error;
    const auto rate = reader->sampleRate;
    ASSERT_NEAR ((double) reader->lengthInSamples / rate, 60.0, 0.2);

    constexpr int block = 512, blocksPerStretch = 200;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, block);

    // From each place a stretch of blocks is played. The file's first tenth of a second is not
    // judged: encoders without an edit list (MP3, FLV, AVI) put their priming silence there.
    for (const double seconds : { 0.0, 20.0, 41.5, 5.0, 0.0, 57.0, 0.25, 33.3, 0.0 })
    {
        const auto start = (juce::int64) (seconds * rate);

        for (int b = 0; b < blocksPerStretch; ++b)
        {
            const auto position = start + (juce::int64) b * block;

            if (position + block > reader->lengthInSamples - (juce::int64) rate / 10)
                break;

            buffer.clear();
            reader->read (&buffer, 0, block, position, true, true);
            const auto heard = buffer.getMagnitude (0, 0, block);

            if (position >= (juce::int64) rate / 10)
                ASSERT_GT (heard, 0.05f) << "silence at " << (double) position / rate << " s after a jump to " << seconds << " s "
                                         << ombra::ReaderProperties::errorTextOf (reader.get());
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Codecs, LongClipSeek, testing::ValuesIn (codecs), [] (const testing::TestParamInfo<SoundCodec>& info) {
    return juce::String (info.param.file).replaceCharacter ('.', '_').toStdString();
});

} // namespace long_clip_seek_test
