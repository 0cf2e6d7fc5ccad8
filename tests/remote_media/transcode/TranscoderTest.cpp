// The transcoder as the upload tasks use it: generated recordings converted into every output
// format, checked by FFmpeg's own tools.
#include "remote_media/transcode/Manager.h"
#include "remote_media/transcode/UploadConverter.h"
#include "tests/remote_media/support/MediaTools.h"

#include <gtest/gtest.h>

namespace transcoder_tests
{

using remote_media_test::MediaTools;

// Only the part after the last dot decides, in any case, so a bare ".wav", a whole name and
// "a.b.wav" are judged alike. The two sides are not symmetric: .mp3 is accepted as a source but
// refused as a target. A name without an extension is refused on either side.
TEST (Transcoder, CanTranscodeByExtension)
{
    struct Case
    {
        const char* source;
        const char* target;
        bool expected;
    };

    const Case cases[] = {
        { ".wav", ".webm", true },       { "Concert.WAV", "upload.OGG", true }, { ".txt", ".ogg", false },
        { ".wav", ".mp3", false },       { "set.mp3", "set.flac", true },      { "set.m4a", ".aiff", true },
        { "no extension", ".ogg", false }, { ".wav", "", false },               { "a.b.wav", "x.webm", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (transcode::Manager::getInstance().canTranscode (c.source, c.target), c.expected)
            << c.source << " -> " << c.target;
}

// Making a job looks at the names alone, and a format it does not write gives null rather than a
// job that fails later. A caller therefore has to check the pointer before calling run.
TEST (Transcoder, MakesJobsOnlyForFormatsItWrites)
{
    auto& manager = transcode::Manager::getInstance();
    EXPECT_NE (manager.makeJob ("/tmp/a.wav", "/tmp/b.ogg", 10, {}), nullptr);
    EXPECT_NE (manager.makeJob ("/tmp/a.WAV", "/tmp/b.FLAC", 10, {}), nullptr);
    EXPECT_NE (manager.makeJob ("/tmp/a.wav", "/tmp/b.webm", 10, {}), nullptr);
    // The video format's own test is case-sensitive, unlike canTranscode's.
    EXPECT_EQ (manager.makeJob ("/tmp/a.wav", "/tmp/b.WEBM", 10, {}), nullptr);
    EXPECT_EQ (manager.makeJob ("/tmp/a.txt", "/tmp/b.ogg", 10, {}), nullptr);
    EXPECT_EQ (manager.makeJob ("/tmp/a.wav", "/tmp/b.mp3", 10, {}), nullptr);
}

// Lossless targets keep every sample; lossy ones keep the length within one frame. Every frame of
// every result decodes.
TEST (Transcoder, ConvertsRecordingsIntoEveryOutputFormat)
{
    MediaTools tools;
    const auto source = tools.generate ("recording.wav", "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=44100:d=3.5",
                                        { "-c:a", "pcm_s16le" });
    ASSERT_TRUE (source.existsAsFile());
    const auto reference = tools.decodePcm (source);
    // 3.5 s at 44100 Hz is 154350 frames of two 16-bit channels, 4 bytes each, so 617400 bytes.
    // The size is asserted first because a reference cut short would make the comparisons below
    // meaningless.
    ASSERT_EQ (reference.getSize(), (size_t) (3.5 * 44100) * 4);

    struct Case
    {
        const char* name;
        bool lossless;
    };

    for (const Case c : { Case { "out.wav", true }, Case { "out.aiff", true }, Case { "out.flac", true }, Case { "out.ogg", false } })
    {
        const auto target = tools.file (c.name);
        // The last two arguments are the number of closing pictures and the tracklist, which the
        // slide video tests vary; the sound targets here get 10 and an empty list.
        auto job = transcode::Manager::getInstance().makeJob (source.getFullPathName(), target.getFullPathName(), 10, {});
        ASSERT_NE (job, nullptr) << c.name;
        EXPECT_TRUE (job->run (nullptr, nullptr)) << c.name;
        EXPECT_EQ (MediaTools::decodingErrors (target), "") << c.name;
        EXPECT_EQ (MediaTools::probe (target, "a:0", "stream=channels"), "2") << c.name;
        EXPECT_EQ (MediaTools::probe (target, "a:0", "stream=sample_rate"), "44100") << c.name;
        const auto decoded = tools.decodePcm (target);

        // The lossless comparison covers the length as well as every byte. A lossy codec changes
        // the sample values, so there only the frame count is held, to 154350 give or take 2048.
        if (c.lossless)
            EXPECT_TRUE (decoded == reference) << c.name;
        else
            EXPECT_NEAR ((double) decoded.getSize() / 4, 3.5 * 44100, 2048) << c.name;
    }
}

// The FFmpeg audio format reads compressed recordings: a decoded MP3 written losslessly is exactly
// what FFmpeg's own tool decodes, up to the length the file announces (within its last frame,
// which the reader fills with silence).
TEST (Transcoder, ConvertsCompressedRecordingsAsFfmpegDecodesThem)
{
    MediaTools tools;
    const auto mp3 = tools.generate ("recording.mp3", "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*550*t):s=44100:d=4",
                                     { "-c:a", "libmp3lame", "-b:a", "192k" });
    ASSERT_TRUE (mp3.existsAsFile());
    const auto target = tools.file ("from-mp3.wav");
    auto job = transcode::Manager::getInstance().makeJob (mp3.getFullPathName(), target.getFullPathName(), 10, {});
    ASSERT_NE (job, nullptr);
    ASSERT_TRUE (job->run (nullptr, nullptr));
    const auto ours = tools.decodePcm (target);
    const auto theirs = tools.decodePcm (mp3);
    // The sizes are in bytes: one MP3 frame of 1152 samples, at 4 bytes for a stereo pair, allows
    // 4608 bytes of difference.
    EXPECT_NEAR ((double) ours.getSize(), (double) theirs.getSize(), 1152 * 4);
    // The lengths may differ by that much, so only the shared part is compared; going by either
    // size alone could read past the end of the shorter block.
    const auto common = juce::jmin (ours.getSize(), theirs.getSize());
    EXPECT_EQ (std::memcmp (ours.getData(), theirs.getData(), common), 0);
}

/** Sign changes per second of the first channel of signed 16-bit interleaved samples. */
double crossingsPerSecond (const juce::MemoryBlock& pcm, int channels, int rate)
{
    const auto* samples = static_cast<const juce::int16*> (pcm.getData());
    // Two bytes a sample, times the channels, make one frame; an incomplete frame at the end is
    // left out by the division.
    const auto frames = (int) (pcm.getSize() / (2 * (size_t) channels));
    int crossings = 0;

    // Stepping by the channel count stays on the first channel. Zero counts as positive, so a
    // passage from negative through 0 to positive is one change, not two. The loop starts at 1
    // because each frame is compared with the one before it.
    for (int i = 1; i < frames; ++i)
        crossings += (samples[(i - 1) * channels] < 0) != (samples[i * channels] < 0) ? 1 : 0;

    // A sine crosses zero twice in each period, so 1000 Hz gives about 2000 here. Without frames
    // the answer is 0 instead of a division by zero.
    return frames > 0 ? crossings * (double) rate / frames : 0.0;
}

// A format that does not list the sound's rate gets it at the last rate it lists, resampled: the
// sound keeps its length and its pitch.
TEST (Transcoder, ResamplesToARateTheOutputFormatTakes)
{
    MediaTools tools;

    struct Case
    {
        int sourceRate;
        const char* target;
        // Taken from the JUCE format itself, so the expected rate follows the list that the format
        // reports.
        juce::Array<int> targetRates;
    };

    const Case cases[] = {
        { 24000, "low.ogg", juce::OggVorbisAudioFormat().getPossibleSampleRates() },
        { 16000, "voice.aiff", juce::AiffAudioFormat().getPossibleSampleRates() },
    };

    for (const auto& c : cases)
    {
        // If the format listed the source's rate, nothing would need resampling and the case would
        // prove nothing.
        ASSERT_FALSE (c.targetRates.contains (c.sourceRate)) << c.target;
        // FFmpeg's sine source is mono; "-ac 2" makes it stereo, which the 4 bytes a frame and the
        // channel count of 2 below rely on.
        const auto source = tools.generate (juce::String (c.sourceRate) + ".wav",
                                            "sine=frequency=1000:sample_rate=" + juce::String (c.sourceRate) + ":duration=2",
                                            { "-ac", "2", "-c:a", "pcm_s16le" });
        ASSERT_TRUE (source.existsAsFile()) << c.target;
        const auto target = tools.file (c.target);
        auto job = transcode::Manager::getInstance().makeJob (source.getFullPathName(), target.getFullPathName(), 10, {});
        ASSERT_NE (job, nullptr) << c.target;
        EXPECT_TRUE (job->run (nullptr, nullptr)) << c.target;
        EXPECT_EQ (MediaTools::decodingErrors (target), "") << c.target;
        const auto rate = c.targetRates.getLast();
        EXPECT_EQ (MediaTools::probe (target, "a:0", "stream=sample_rate"), juce::String (rate)) << c.target;
        const auto decoded = tools.decodePcm (target);
        // The tolerance grows with the rate, so it stays the same stretch of time, about 46 ms:
        // 2048 frames at 44100 Hz, 2229 at 48000.
        EXPECT_NEAR ((double) decoded.getSize() / 4, 2.0 * rate, 2048.0 * rate / 44100) << c.target;
        // This tells resampling from mere relabelling: 24000 Hz samples marked as 48000 would play
        // twice as fast and give about 4000 crossings a second. The margin is one percent.
        EXPECT_NEAR (crossingsPerSecond (decoded, 2, rate), 2000.0, 20.0) << c.target;
    }
}

TEST (Transcoder, ReportsProgressAfterEveryBlockButTheLast)
{
    MediaTools tools;
    // The filter cuts the second of sound to exactly 20000 samples, which is two blocks of 8192
    // and a rest of 3616, so the last block is a partial one.
    const auto source = tools.generate ("short.wav", "sine=frequency=500:sample_rate=44100:duration=1", { "-af", "atrim=end_sample=20000", "-c:a", "pcm_s16le" });
    ASSERT_TRUE (source.existsAsFile());
    ASSERT_EQ (MediaTools::probe (source, "a:0", "stream=duration_ts"), "20000");

    struct Calls
    {
        std::vector<std::pair<juce::int64, juce::int64>> seen;
        bool answer = true;
    };

    // The lambda captures nothing and reaches its record through the context pointer given to run,
    // so the Calls object must live until run returns.
    const auto callback = [] (void* context, juce::int64 written, juce::int64 total)
    {
        auto* calls = static_cast<Calls*> (context);
        calls->seen.emplace_back (written, total);
        return calls->answer;
    };

    Calls all;
    auto job = transcode::Manager::getInstance().makeJob (source.getFullPathName(), tools.file ("all.wav").getFullPathName(), 10, {});
    EXPECT_TRUE (job->run (callback, &all));
    // The rest of 3616 samples is written without a call, so a listener never sees 20000 of 20000
    // and must take the end from run's result.
    EXPECT_EQ (all.seen, (std::vector<std::pair<juce::int64, juce::int64>> { { 8192, 20000 }, { 16384, 20000 } }));
    EXPECT_EQ (MediaTools::probe (tools.file ("all.wav"), "a:0", "stream=duration_ts"), "20000");

    // Stopped at the first call: one block written, and the stop reported as a failure.
    Calls stopping;
    stopping.answer = false;
    job = transcode::Manager::getInstance().makeJob (source.getFullPathName(), tools.file ("stopped.wav").getFullPathName(), 10, {});
    EXPECT_FALSE (job->run (callback, &stopping));
    EXPECT_EQ (stopping.seen.size(), 1u);
    // The stopped file is still closed properly and readable with its one block, so the file's
    // existence says nothing about success.
    EXPECT_EQ (MediaTools::probe (tools.file ("stopped.wav"), "a:0", "stream=duration_ts"), "8192");
}

TEST (Transcoder, LimitsChannelsToStereo)
{
    MediaTools tools;
    // The filter copies the mono tone into all six channels of a 5.1 layout.
    const auto source = tools.generate ("surround.wav", "sine=frequency=300:duration=1", { "-af", "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:a", "pcm_s16le" });
    ASSERT_TRUE (source.existsAsFile());
    const auto target = tools.file ("stereo.flac");
    auto job = transcode::Manager::getInstance().makeJob (source.getFullPathName(), target.getFullPathName(), 10, {});
    ASSERT_TRUE (job->run (nullptr, nullptr));
    EXPECT_EQ (MediaTools::probe (target, "a:0", "stream=channels"), "2");
}

// Whatever fails, the job says so: the upload task must never send what a failed conversion left.
TEST (Transcoder, ReportsEveryFailureAsFailure)
{
    MediaTools tools;
    const auto good = tools.generate ("good.wav", "sine=frequency=440:duration=1", { "-c:a", "pcm_s16le" });
    const auto junk = tools.file ("junk.mp3");
    // The .mp3 name gets this text past the check of extensions, so the failure has to come from
    // opening the source in run.
    junk.replaceWithText ("ID3 this is not a sound at all");
    const auto truncated = tools.file ("truncated.wav");
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    // Thirty bytes end inside the WAV header, before the first sample.
    truncated.replaceWithData (bytes.getData(), 30);

    struct Case
    {
        juce::File source;
        juce::String destination;
    };

    // The first three cases fail at the source, the last two at a destination whose folder does
    // not exist, once for a sound file and once for a video.
    const Case cases[] = {
        { tools.file ("missing.wav"), tools.file ("a.ogg").getFullPathName() },
        { junk, tools.file ("b.ogg").getFullPathName() },
        { truncated, tools.file ("c.ogg").getFullPathName() },
        { good, tools.file ("no such folder/d.ogg").getFullPathName() },
        { good, tools.file ("no such folder/e.webm").getFullPathName() },
    };

    for (const auto& c : cases)
    {
        auto job = transcode::Manager::getInstance().makeJob (c.source.getFullPathName(), c.destination, 10, {});
        // A job is made even for a missing source or an unwritable destination; such errors show
        // only in what run returns.
        ASSERT_NE (job, nullptr) << c.destination;
        EXPECT_FALSE (job->run (nullptr, nullptr)) << c.destination;
    }
}

// What the upload tasks reach: the conversion with its progress, and a stop reported as a failure.
TEST (Transcoder, ConvertsForTheUploads)
{
    MediaTools tools;
    const auto source = tools.generate ("upload.wav", "sine=frequency=440:duration=1", { "-c:a", "pcm_s16le" });
    transcode::UploadConverter converter;
    // The target may also be a file pattern such as "*.ogg".
    EXPECT_TRUE (converter.canConvert ("Concert 3.wav", "*.ogg"));
    EXPECT_FALSE (converter.canConvert ("Concert 3.wav", ".mp3"));

    int calls = 0;
    // The callback counts its calls and always answers true, which lets the conversion go on.
    EXPECT_TRUE (converter.convert (source.getFullPathName(), tools.file ("upload.ogg").getFullPathName(), 0, {},
                                    [&] (juce::int64, juce::int64) { return ++calls > 0; }));
    EXPECT_EQ (calls, 5); // blocks of 8192 of 44100 samples, the last not reported
    EXPECT_FALSE (converter.convert (source.getFullPathName(), tools.file ("stopped.ogg").getFullPathName(), 0, {},
                                     [] (juce::int64, juce::int64) { return false; }));
    // Progress is optional: with a null callback the conversion runs to its end.
    EXPECT_TRUE (converter.convert (source.getFullPathName(), tools.file ("quiet.flac").getFullPathName(), 0, {}, nullptr));
    // A target format that cannot be written comes back as false, like any other failure, so the
    // caller has one result to check.
    EXPECT_FALSE (converter.convert (source.getFullPathName(), tools.file ("no.mp3").getFullPathName(), 0, {}, nullptr));
}

} // namespace transcoder_tests
