// The FFmpeg audio format as the transcoder and the media loader read with it: whole files,
// jumps, reads around the ends, files without sound, and a stream that stops seeking.
#include "remote_media/ffmpegutils/FfmpegAudioFormat.h"
#include "tests/remote_media/support/MediaTools.h"

#include <gtest/gtest.h>

namespace ffmpeg_audio_format_tests
{

using remote_media_test::MediaTools;

std::unique_ptr<juce::AudioFormatReader> openReader (juce::InputStream* stream)
{
    ffmpegutils::FfmpegAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream, true));
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    return openReader (file.createInputStream().release());
}

/** count samples of every channel from start, as floats. */
juce::AudioBuffer<float> readAt (juce::AudioFormatReader& reader, juce::int64 start, int count, bool& ok)
{
    juce::AudioBuffer<float> buffer ((int) reader.numChannels, count);
    buffer.clear();
    ok = reader.read (&buffer, 0, count, start, true, true);
    return buffer;
}

/** Signed 16-bit interleaved samples as FFmpeg's tool decodes them, as floats of one channel. */
float pcmSample (const juce::MemoryBlock& pcm, int channels, juce::int64 frame, int channel)
{
    const auto* samples = static_cast<const juce::int16*> (pcm.getData());
    return (float) samples[frame * channels + channel] / 32768.0f;
}

/** Samples of every channel, from the start and as far as both go, in which the reader and FFmpeg's own decoding differ. */
int differingSamples (juce::AudioFormatReader& reader, const juce::MemoryBlock& pcm, bool& ok)
{
    const auto channels = (int) reader.numChannels;
    const auto count = (int) juce::jmin ((juce::int64) pcm.getSize() / (2 * channels), reader.lengthInSamples);
    const auto read = readAt (reader, 0, count, ok);
    int differing = 0;

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < count; ++i)
            differing += read.getSample (ch, i) != pcmSample (pcm, channels, i, ch) ? 1 : 0;

    return differing;
}

class FfmpegAudioFormatTest : public ::testing::Test
{
protected:
    MediaTools tools;
};

TEST_F (FfmpegAudioFormatTest, ReadsCompressedSoundAsFfmpegDecodesIt)
{
    struct Case
    {
        const char* name;
        juce::StringArray codec;
    };

    for (const auto& c : { Case { "tone.mp3", { "-c:a", "libmp3lame", "-b:a", "160k" } },
                           Case { "tone.m4a", { "-c:a", "aac", "-b:a", "160k" } },
                           Case { "tone.mkv", { "-c:a", "libvorbis" } } })
    {
        const auto file = tools.generate (c.name, "aevalsrc=0.4*sin(2*PI*330*t)|0.4*sin(2*PI*440*t):s=48000:d=3", c.codec);
        ASSERT_TRUE (file.existsAsFile()) << c.name;
        const auto pcm = tools.decodePcm (file);
        auto reader = openReader (file);
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->numChannels, 2u);
        // Within one frame (an MP3 frame is 1152 samples).
        EXPECT_NEAR ((double) reader->lengthInSamples, (double) pcm.getSize() / 4, 1152) << c.name;
        bool ok = false;
        EXPECT_EQ (differingSamples (*reader, pcm, ok), 0) << c.name;
        EXPECT_TRUE (ok) << c.name;
    }
}

// Reading anywhere gives what reading through gives: the seek's pre-roll is decoded and dropped.
TEST_F (FfmpegAudioFormatTest, ReadsAtAnyPositionWhatASequentialReadGives)
{
    const auto file = tools.generate ("jumps.mp3", "aevalsrc=0.5*sin(2*PI*(200+100*t)*t):s=44100:d=6", { "-c:a", "libmp3lame" });
    auto reader = openReader (file);
    ASSERT_NE (reader, nullptr);
    bool ok = false;
    const auto whole = readAt (*reader, 0, (int) reader->lengthInSamples, ok);
    ASSERT_TRUE (ok);

    for (const juce::int64 start : { 100000, 5000, 200000, 44100, 1 })
    {
        const auto part = readAt (*reader, start, 3000, ok);
        EXPECT_TRUE (ok) << start;
        int differing = 0;

        for (int i = 0; i < 3000; ++i)
            differing += part.getSample (0, i) != whole.getSample (0, (int) start + i) ? 1 : 0;

        EXPECT_EQ (differing, 0) << start;
    }
}

TEST_F (FfmpegAudioFormatTest, FillsWhatLiesOutsideTheFileWithSilence)
{
    const auto file = tools.generate ("ends.m4a", "sine=frequency=1000:sample_rate=44100:duration=1", { "-c:a", "aac" });
    auto reader = openReader (file);
    ASSERT_NE (reader, nullptr);
    bool ok = false;
    const auto first = readAt (*reader, 0, 200, ok);
    const auto before = readAt (*reader, -100, 300, ok);
    EXPECT_TRUE (ok);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (before.getSample (0, i), 0.0f) << i;

    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (before.getSample (0, 100 + i), first.getSample (0, i)) << i;

    const auto length = reader->lengthInSamples;
    const auto after = readAt (*reader, length - 50, 500, ok);
    EXPECT_TRUE (ok);

    for (int i = 50; i < 500; ++i)
        ASSERT_EQ (after.getSample (0, i), 0.0f) << i;
}

TEST_F (FfmpegAudioFormatTest, ReadsAVideoWithoutSoundAsSilenceOfItsLength)
{
    const auto file = tools.generate ("silent.mp4", "testsrc=size=160x120:rate=25:duration=2", { "-c:v", "mpeg4" });
    auto reader = openReader (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->lengthInSamples, 2 * 44100 - 44100 / 25);
    bool ok = false;
    const auto read = readAt (*reader, 1000, 4096, ok);
    EXPECT_TRUE (ok);
    EXPECT_EQ (read.getMagnitude (0, 4096), 0.0f);
}

TEST_F (FfmpegAudioFormatTest, DeliversSurroundSoundAsStereo)
{
    const auto file = tools.generate ("surround.m4a", "sine=frequency=440:duration=1", { "-af", "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:a", "aac" });
    auto reader = openReader (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    bool ok = false;
    EXPECT_GT (readAt (*reader, 0, 20000, ok).getMagnitude (1, 0, 20000), 0.1f);
    EXPECT_TRUE (ok);
}

// Files written as a live stream state no duration in their header: the length comes from the
// timestamps of the track's last packets, and reading still starts at the first sample.
TEST_F (FfmpegAudioFormatTest, MeasuresTheSoundOfAFileThatStatesNoLength)
{
    struct Case
    {
        const char* name;
        const char* source;
        juce::StringArray extra;
        int frameSamples;
    };

    const juce::String tone = "aevalsrc=0.4*sin(2*PI*330*t)|0.4*sin(2*PI*440*t):s=48000:d=5";

    for (const auto& c : { Case { "live.webm", tone.toRawUTF8(), { "-c:a", "libvorbis", "-live", "1" }, 1024 },
                           Case { "live.mka", tone.toRawUTF8(), { "-c:a", "libopus", "-live", "1", "-f", "matroska" }, 960 },
                           Case { "live-aac.mka", tone.toRawUTF8(), { "-c:a", "aac", "-live", "1", "-f", "matroska" }, 1024 } })
    {
        const auto file = tools.generate (c.name, c.source, c.extra);
        ASSERT_TRUE (file.existsAsFile()) << c.name;
        ASSERT_EQ (MediaTools::probe (file, "a:0", "format=duration"), "N/A") << c.name;
        const auto pcm = tools.decodePcm (file);
        auto reader = openReader (file);
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_NEAR ((double) reader->lengthInSamples, (double) pcm.getSize() / 4, c.frameSamples) << c.name;
        bool ok = false;
        EXPECT_EQ (differingSamples (*reader, pcm, ok), 0) << c.name;
        EXPECT_TRUE (ok) << c.name;
    }
}

// What lies at the end of such a file is not necessarily sound: a recording cut short, or one
// followed by bytes of something else.
TEST_F (FfmpegAudioFormatTest, MeasuresAFileThatStatesNoLengthCutShortOrFollowedByJunk)
{
    const auto whole = tools.generate ("whole.webm", "sine=frequency=440:sample_rate=44100:duration=8",
                                       { "-c:a", "libvorbis", "-live", "1" });
    juce::MemoryBlock bytes;
    ASSERT_TRUE (whole.loadFileAsData (bytes));
    juce::Random random (43);
    juce::MemoryBlock junk (bytes.getSize() / 4);

    for (size_t i = 0; i < junk.getSize(); ++i)
        junk[i] = (char) random.nextInt (256);

    struct Case
    {
        const char* name;
        size_t kept;
        bool junkAfter;
    };

    for (const auto& c : { Case { "cut.webm", bytes.getSize() * 6 / 10, false },
                           Case { "junk.webm", bytes.getSize(), true },
                           Case { "cut-junk.webm", bytes.getSize() / 2, true } })
    {
        juce::MemoryBlock damaged (bytes.getData(), c.kept);

        if (c.junkAfter)
            damaged.append (junk.getData(), junk.getSize());

        const auto file = tools.file (c.name);
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
        const auto pcm = tools.decodePcm (file);
        ASSERT_GT (pcm.getSize(), 0u) << c.name;
        auto reader = openReader (file);
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_NEAR ((double) reader->lengthInSamples, (double) pcm.getSize() / 2, 1024) << c.name;
        bool ok = false;
        EXPECT_EQ (differingSamples (*reader, pcm, ok), 0) << c.name;
    }
}

// The track's last packet may lie anywhere: a short sound in a long video ends early in the file,
// and a sound that starts after the picture is as long as its own packets, not the picture's time.
TEST_F (FfmpegAudioFormatTest, MeasuresTheSoundOfAVideoThatStatesNoLength)
{
    struct Case
    {
        const char* name;
        double videoSeconds, soundStart, soundSeconds;
    };

    for (const auto& c : { Case { "late.mkv", 2.0, 0.5, 3.0 }, Case { "short.mkv", 40.0, 0.0, 2.0 } })
    {
        const auto file = tools.file (c.name);
        bool made = false;
        MediaTools::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc=size=320x240:rate=25:duration=" + juce::String (c.videoSeconds), "-f", "lavfi",
                           "-itsoffset", juce::String (c.soundStart), "-i",
                           "sine=frequency=440:sample_rate=44100:duration=" + juce::String (c.soundSeconds), "-c:v",
                           "mpeg4", "-q:v", "2", "-c:a", "libvorbis", "-live", "1", "-f", "matroska", file.getFullPathName() },
                         made);
        ASSERT_TRUE (made) << c.name;
        const auto pcm = tools.decodePcm (file);
        auto reader = openReader (file);
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_NEAR ((double) reader->lengthInSamples, (double) pcm.getSize() / 2, 1024) << c.name;
        EXPECT_NEAR ((double) reader->lengthInSamples, c.soundSeconds * 44100, 1024) << c.name;
        bool ok = false;
        EXPECT_EQ (differingSamples (*reader, pcm, ok), 0) << c.name;
        EXPECT_TRUE (ok) << c.name;
    }
}

TEST_F (FfmpegAudioFormatTest, ReadsAVideoWithoutSoundThatStatesNoLengthAsSilenceOfItsPictures)
{
    const auto file = tools.generate ("silent.mkv", "testsrc=size=160x120:rate=25:duration=2",
                                      { "-c:v", "mpeg4", "-live", "1", "-f", "matroska" });
    auto reader = openReader (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    // Up to the end of the last picture.
    EXPECT_NEAR ((double) reader->lengthInSamples, 2 * 44100, 44100 / 1000);
    bool ok = false;
    EXPECT_EQ (readAt (*reader, 0, 4096, ok).getMagnitude (0, 4096), 0.0f);
    EXPECT_TRUE (ok);
}

/** A file stream that can be told to refuse every seek from then on. */
class RefusingStream : public juce::FileInputStream
{
public:
    using juce::FileInputStream::FileInputStream;
    bool setPosition (juce::int64 position) override { return ! refusing && juce::FileInputStream::setPosition (position); }
    bool refusing = false;
};

// A read whose position cannot be reached must not hand out the sound of another place.
TEST_F (FfmpegAudioFormatTest, StopsAfterAFailedSeek)
{
    const auto file = tools.generate ("seek.mp3", "sine=frequency=440:sample_rate=44100:duration=60", { "-c:a", "libmp3lame" });
    auto* stream = new RefusingStream (file);
    auto reader = openReader (stream);
    ASSERT_NE (reader, nullptr);
    bool ok = false;
    readAt (*reader, 0, 4096, ok);
    ASSERT_TRUE (ok);

    readAt (*reader, 50 * 44100, 4096, ok);
    ASSERT_TRUE (ok);

    // Back, far beyond what the input has buffered: the stream itself must move, and refuses to.
    stream->refusing = true;
    const auto jumped = readAt (*reader, 10 * 44100, 4096, ok);
    EXPECT_FALSE (ok);
    EXPECT_EQ (jumped.getMagnitude (0, 4096), 0.0f);
    // Nor does the next read go on from where the failed one left the input.
    const auto next = readAt (*reader, 10 * 44100 + 4096, 4096, ok);
    EXPECT_FALSE (ok);
    EXPECT_EQ (next.getMagnitude (0, 4096), 0.0f);
}

TEST_F (FfmpegAudioFormatTest, RefusesWhatIsNotMedia)
{
    const juce::String texts[] = { "", "not a media file at all", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile:///etc/passwd\n",
                                   "ffconcat version 1.0\nfile /etc/passwd\n" };

    for (const auto& text : texts)
    {
        auto* stream = new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true);
        EXPECT_EQ (openReader (stream), nullptr) << text;
    }
}

} // namespace ffmpeg_audio_format_tests
