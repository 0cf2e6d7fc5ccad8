#include "TestMedia.h"

#include "video/media/Recorder.h"
#include "video/media/RecordMuxerFfmpeg.h"
#include "video/media/RecorderEncoderX264.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace video_test
{
namespace recording_test
{

using video::Recorder;
using video::RecorderEncoderX264;
using video::RecordMuxerFfmpeg;

/** A frame of numbered stripes (as TestMedia's files carry), BGRA, over a mid-grey ground. */
std::vector<std::uint8_t> numberedFrame (int width, int height, int number)
{
    std::vector<std::uint8_t> pixels ((size_t) width * (size_t) height * 4, 128);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool stripe = x / 8 < 16 && (number >> (x / 8)) & 1;
            auto* p = &pixels[((size_t) y * (size_t) width + (size_t) x) * 4];
            p[0] = p[1] = p[2] = x / 8 < 16 ? (stripe ? 255 : 0) : 128;
            p[3] = 255;
        }
    return pixels;
}

juce::String probe (const juce::File& file, const juce::String& entries, const juce::String& streams = {})
{
    juce::StringArray args { "ffprobe", "-v", "error" };
    if (streams.isNotEmpty())
        args.addArray ({ "-select_streams", streams });
    args.addArray ({ "-show_entries", entries, "-of", "default=noprint_wrappers=1:nokey=1", file.getFullPathName() });
    return TestMedia::run (args).trim();
}

/** Writes a WAV of sine sound, as the audio side records beside the video. */
juce::File writeWav (TestMedia& media, const juce::String& name, double seconds, int rate = 48000, int channels = 2)
{
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=" + juce::String (rate) + ":duration=" + juce::String (seconds),
                      "-ac", juce::String (channels), "-c:a", "pcm_s16le", media.file (name).getFullPathName() });
    return media.file (name);
}

struct RecordingFixture : testing::Test
{
    TestMedia media;
};

TEST_F (RecordingFixture, TheBitRateFollowsTheHeightUpTo2160Lines)
{
    struct Case { int height, bits; };
    for (const auto& c : { Case { 240, 576000 }, Case { 241, 896000 }, Case { 720, 3072000 }, Case { 1080, 4992000 },
                           Case { 1081, 8000000 }, Case { 1440, 8000000 }, Case { 2160, 16000000 } })
        EXPECT_EQ (c.bits, RecorderEncoderX264::bitRateForHeight (c.height)) << c.height;
}

TEST_F (RecordingFixture, TheEncoderWritesOnlyAFileItMadeItself)
{
    RecorderEncoderX264 encoder;
    const auto frame = numberedFrame (64, 48, 1);
    EXPECT_FALSE (encoder.writeFrame ({ frame.data(), 64, 48, 256 }, 10, 0)) << "not open";
    EXPECT_FALSE (encoder.finish (0));

    const auto taken = media.file ("taken.mp4");
    taken.replaceWithText ("someone's file");
    EXPECT_FALSE (encoder.open (taken.getFullPathName().toStdString(), 64, 48));
    EXPECT_EQ ("someone's file", taken.loadFileAsString());
    const auto link = media.file ("link.mp4");
    ASSERT_TRUE (taken.createSymbolicLink (link, true));
    EXPECT_FALSE (encoder.open (link.getFullPathName().toStdString(), 64, 48)) << "not through a link";
    EXPECT_FALSE (encoder.open (media.file ("no/such/folder.mp4").getFullPathName().toStdString(), 64, 48));
    EXPECT_FALSE (encoder.open ("", 64, 48));
    EXPECT_FALSE (encoder.writeFrame ({ frame.data(), 64, 48, 256 }, 10, 0));
}

TEST_F (RecordingFixture, FramesKeepTheirCaptureTimesInAMainProfileH264FileThatLastsUntilTheEnd)
{
    struct Case
    {
        std::int64_t endMs;
        const char* times;
        const char* duration;
    };
    const Case cases[] = {
        { 0, "", "0.144000" }, // no end: the last frame shows for a frame
        { 130, "", "0.144000" }, // an end within the last frame's own time
        { 500, "\n0.467000", "0.500000" }, // the last picture shown again, a frame before the end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.endMs);
        RecorderEncoderX264 encoder;
        const auto file = media.file ("times" + juce::String (c.endMs) + ".mp4");
        ASSERT_TRUE (encoder.open (file.getFullPathName().toStdString(), 65, 49)); // odd sides: the last column and row go
        for (const auto [number, time] : { std::pair { 1, 10 }, std::pair { 2, 50 }, std::pair { 3, 110 }, std::pair { 4, 110 } })
        {
            const auto frame = numberedFrame (65, 49, number);
            EXPECT_TRUE (encoder.writeFrame ({ frame.data(), 65, 49, 65 * 4 }, time, 0));
        }
        EXPECT_EQ (111.0, encoder.lastTimestampMs()) << "a repeated time moves on by a millisecond";
        ASSERT_TRUE (encoder.finish (c.endMs));
        EXPECT_EQ ("h264\nMain\n64\n48", probe (file, "stream=codec_name,profile,width,height"));
        EXPECT_EQ ("0.000000\n0.050000\n0.110000\n0.111000" + juce::String (c.times), probe (file, "frame=pts_time"))
            << "the first frame starts the file";
        EXPECT_EQ (juce::String (c.duration), probe (file, "stream=duration"));
    }
}

TEST_F (RecordingFixture, AWriteErrorSurfaces)
{
    RecorderEncoderX264 encoder;
    ASSERT_TRUE (encoder.open (media.file ("full.mp4").getFullPathName().toStdString(), 320, 240));
    // The file system refuses to let the file grow (as a full disk would).
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 16 * 1024;
    ::setrlimit (RLIMIT_FSIZE, &small);
    juce::Random random (7);
    bool refused = false;
    for (int i = 0; i < 200 && ! refused; ++i)
    {
        std::vector<std::uint8_t> noise (320 * 240 * 4);
        random.fillBitsRandomly (noise.data(), noise.size());
        refused = ! encoder.writeFrame ({ noise.data(), 320, 240, 320 * 4 }, i * 40, 0);
    }
    refused = ! encoder.finish (0) || refused;
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);
    EXPECT_TRUE (refused);
}

TEST_F (RecordingFixture, TheMuxFileIsNamedAfterTheOutputsOwnName)
{
    EXPECT_EQ ("/a.b/Take Video_mux.mp4", RecordMuxerFfmpeg::muxFileFor (juce::File ("/a.b/Take Video.mp4")).getFullPathName());
}

/** A video-only file of the given seconds at 25 frames a second, as the encoder leaves it. */
juce::File encodeVideo (TestMedia& media, const juce::String& name, double seconds)
{
    RecorderEncoderX264 encoder;
    const auto file = media.file (name);
    encoder.open (file.getFullPathName().toStdString(), 64, 48);
    for (int i = 0; i < (int) (seconds * 25); ++i)
    {
        const auto frame = numberedFrame (64, 48, i);
        encoder.writeFrame ({ frame.data(), 64, 48, 256 }, i * 40, 0);
    }
    encoder.finish (0);
    return file;
}

TEST_F (RecordingFixture, TheSoundIsAddedAndTheWavKeptOnlyWhenAsked)
{
    for (const bool keep : { false, true })
    {
        const auto video = encodeVideo (media, keep ? "kept.mp4" : "plain.mp4", 2);
        const auto wav = writeWav (media, keep ? "kept.wav" : "plain.wav", 2, 44100, 1);
        RecordMuxerFfmpeg muxer (keep);
        muxer.mux (wav.getFullPathName(), video.getFullPathName());
        ASSERT_TRUE (muxer.succeeded());
        EXPECT_EQ ("h264\naac\n44100\n1", probe (video, "stream=codec_name,sample_rate,channels").replace ("\n\n", "\n"));
        EXPECT_EQ (keep, wav.existsAsFile());
        EXPECT_FALSE (RecordMuxerFfmpeg::muxFileFor (video).exists());
    }
}

/** A file's sound as ffmpeg decodes it: mono floats at its own rate. */
std::vector<float> decodedSound (TestMedia& media, const juce::File& file)
{
    const auto raw = media.file (file.getFileNameWithoutExtension() + ".f32");
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-vn", "-ac", "1", "-f", "f32le", raw.getFullPathName() });
    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    const auto* samples = static_cast<const float*> (bytes.getData());
    return std::vector<float> (samples, samples + bytes.getSize() / sizeof (float));
}

TEST_F (RecordingFixture, TheFilmsSoundHasEverySampleOfTheTake)
{
    // Takes of sizes that end in the middle of an AAC frame (1024 samples) and of the blocks a
    // WAV is read in, at the rates and in the sample formats the sound side writes.
    struct Take { int rate, channels; const char* format; int samples; };
    for (const Take t : { Take { 48000, 2, "pcm_f32le", 224768 }, Take { 48000, 2, "pcm_s16le", 224736 + 17 },
                          Take { 44100, 1, "pcm_s24le", 44100 * 2 + 5 }, Take { 48000, 2, "pcm_s32le", 1000 } })
    {
        SCOPED_TRACE (juce::String (t.rate) + " " + t.format + " " + juce::String (t.samples));
        const auto name = juce::String (t.rate) + t.format + juce::String (t.samples);
        const auto video = encodeVideo (media, name + ".mp4", 5);
        const auto wav = media.file (name + ".wav");
        TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=220:sample_rate=" + juce::String (t.rate),
                          "-af", "atrim=end_sample=" + juce::String (t.samples), "-ac", juce::String (t.channels), "-c:a", t.format,
                          wav.getFullPathName() });
        ASSERT_EQ (juce::String (t.samples), probe (wav, "stream=duration_ts"));
        const auto take = decodedSound (media, wav);
        RecordMuxerFfmpeg muxer (true);
        muxer.mux (wav.getFullPathName(), video.getFullPathName());
        ASSERT_TRUE (muxer.succeeded());
        EXPECT_EQ (juce::String (t.samples), probe (video, "stream=duration_ts", "a:0")) << "samples in the film";
        // The decoder gives the last AAC frame whole; every sample of the take is in its place.
        const auto filmed = decodedSound (media, video);
        ASSERT_GE (filmed.size(), take.size());
        EXPECT_LE (filmed.size(), take.size() + 1024);
        double both = 0.0, takeEnergy = 0.0, filmEnergy = 0.0;
        for (size_t i = 0; i < take.size(); ++i)
        {
            both += (double) take[i] * filmed[i];
            takeEnergy += (double) take[i] * take[i];
            filmEnergy += (double) filmed[i] * filmed[i];
        }
        EXPECT_GE (both / std::sqrt (takeEnergy * filmEnergy), 0.99);
    }
}

TEST_F (RecordingFixture, AFailedMuxLeavesTheVideoAndTheSoundWhereTheyWere)
{
    const auto video = encodeVideo (media, "v.mp4", 1);
    const auto size = video.getSize();
    media.file ("junk.wav").replaceWithText ("RIFF but not really");
    for (const auto& wav : { media.file ("missing.wav"), media.file ("junk.wav") })
    {
        RecordMuxerFfmpeg muxer (false);
        muxer.mux (wav.getFullPathName(), video.getFullPathName());
        EXPECT_FALSE (muxer.succeeded()) << wav.getFileName();
        EXPECT_TRUE (muxer.getFailure().contains ("could not be read")) << muxer.getFailure();
        EXPECT_EQ (size, video.getSize());
    }
    EXPECT_TRUE (media.file ("junk.wav").existsAsFile());
}

/** Records what the recorder reports, from whichever thread. */
struct Reports final : video::RecorderListener
{
    void recordingStarted (Recorder*, const video::VideoRecordDetails& details) override { add ("started " + details.path); }
    void framesDropped (Recorder*, int count) override { add ("dropped " + juce::String (count)); }
    void recordingFinished (Recorder*, const juce::String& files, double durationMs) override
    {
        lastFrameMs = durationMs;
        add ("finished " + files);
    }
    void recordingFailed (Recorder*, const juce::String& reason) override { add ("failed " + reason); }
    void muxingFinished (Recorder*) override { add ("muxed"); }

    void add (const juce::String& text)
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (text);
    }
    juce::StringArray get()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return lines;
    }
    bool waitFor (const juce::String& start)
    {
        for (int i = 0; i < 3000; ++i)
        {
            for (const auto& line : get())
                if (line.startsWith (start))
                    return true;
            juce::Thread::sleep (10);
        }
        return false;
    }

    std::mutex lock;
    juce::StringArray lines;
    std::atomic<double> lastFrameMs { -1.0 }; // the time of the last frame written, as the recorder says
};

TEST_F (RecordingFixture, TheFrameSizeFitsThePresetKeepingItsShape)
{
    struct Case { int preset, width, height, recordedWidth, recordedHeight; };
    for (const auto& c : { Case { 1, 1920, 1080, 640, 360 }, Case { 1, 1000, 1000, 360, 360 }, Case { 4, 1920, 1080, 1920, 1080 } })
    {
        Recorder recorder (c.preset);
        const auto out = media.file ("fit" + juce::String (c.preset) + "_" + juce::String (c.width) + ".mp4");
        ASSERT_TRUE (recorder.start (out.getFullPathName(), {}, {}, c.width, c.height));
        EXPECT_EQ (c.recordedWidth, recorder.getWidth());
        EXPECT_EQ (c.recordedHeight, recorder.getHeight());
        recorder.stop();
    }
    EXPECT_EQ ((std::pair { 0, 0 }), Recorder::getPresetSize (7));
}

TEST_F (RecordingFixture, AFileThatCannotBeMadeIsNeverReportedAsRecording)
{
    Reports reports; // outlives the recorder, whose thread may still report
    Recorder recorder (1);
    recorder.addListener (&reports);
    const auto taken = media.file ("taken.mp4");
    taken.replaceWithText ("x");
    EXPECT_FALSE (recorder.start (taken.getFullPathName(), {}, {}, 640, 360));
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_FALSE (recorder.captureFrame ([] (std::uint8_t*, int, int) { return true; }));
    EXPECT_TRUE (reports.get().isEmpty());
    recorder.stop();
    recorder.removeListener (&reports);
}

TEST_F (RecordingFixture, TheStoreLivesInTheUsersOwnFolder)
{
    Recorder::createCacheFileIfMissing();
    const auto store = Recorder::getStoreFile();
    ASSERT_TRUE (store.existsAsFile());
    struct stat status {};
    ASSERT_EQ (0, ::lstat (store.getParentDirectory().getFullPathName().toRawUTF8(), &status));
    EXPECT_EQ (0700u, status.st_mode & 0777);
    EXPECT_EQ (::getuid(), status.st_uid);
}

/** An encoder whose writes wait until the test lets them go, and may fail. */
struct HeldEncoder final : video::RecorderEncoder
{
    bool isThreaded() const override { return true; }
    bool open (const std::string&, int, int) override { return true; }
    bool finish (std::int64_t) override { return true; }
    double lastTimestampMs() const override { return 0; }
    bool writeFrame (const video::RecorderFrame&, std::int64_t, std::uint32_t) override
    {
        release.wait (-1);
        return ! failWrites.load();
    }
    juce::WaitableEvent release { true };
    std::atomic<bool> failWrites { false };
};

void captureWhenDue (Recorder& recorder, int count, std::uint8_t fill = 0)
{
    for (int taken = 0; taken < count;)
    {
        while (! recorder.isRecordingLongEnough())
            juce::Thread::yield();
        recorder.captureFrame ([fill] (std::uint8_t* pixels, int w, int h) {
            std::memset (pixels, fill, (size_t) w * (size_t) h * 4);
            return true;
        });
        ++taken;
    }
}

TEST_F (RecordingFixture, AFullStoreDropsFramesAndCountsThemAnewEachRecording)
{
    auto encoder = std::make_unique<HeldEncoder>();
    auto& held = *encoder;
    Reports reports; // outlives the recorder, whose thread may still report
    Recorder recorder (6, std::move (encoder));
    recorder.addListener (&reports);
    ASSERT_TRUE (recorder.start (media.file ("a.mp4").getFullPathName(), {}, {}, 3840, 2160));
    EXPECT_FALSE (recorder.captureFrame ([] (std::uint8_t*, int, int) { return false; })) << "a failed read-back is no frame";
    captureWhenDue (recorder, 5); // the store holds three frames, the first of them waiting in the encoder
    EXPECT_TRUE (reports.waitFor ("dropped 2"));
    EXPECT_EQ (2, recorder.getDroppedFrameCount());
    held.failWrites = true;
    held.release.signal();
    recorder.stop();
    EXPECT_TRUE (reports.waitFor ("failed")) << "frames that could not be written fail the recording";
    EXPECT_FALSE (reports.get().joinIntoString ("|").contains ("finished"));
    EXPECT_FALSE (reports.get().joinIntoString ("|").contains ("muxed"));
    while (recorder.isRecording())
        juce::Thread::yield();

    held.failWrites = false;
    recorder.addListener (&reports);
    ASSERT_TRUE (recorder.start (media.file ("b.mp4").getFullPathName(), {}, {}, 3840, 2160));
    EXPECT_EQ (0, recorder.getDroppedFrameCount());
    recorder.stop();
}

/** An encoder in the render thread's hands that keeps the time of each frame it is given. */
struct StampKeepingEncoder final : video::RecorderEncoder
{
    bool isThreaded() const override { return false; }
    bool open (const std::string&, int, int) override { return true; }
    bool finish (std::int64_t) override { return true; }
    double lastTimestampMs() const override { return stamps.empty() ? 0.0 : (double) stamps.back(); }
    bool writeFrame (const video::RecorderFrame&, std::int64_t timestampMs, std::uint32_t) override
    {
        stamps.push_back (timestampMs);
        return true;
    }
    std::vector<std::int64_t> stamps;
};

// The picture waits for the sound's output latency and is read back a pass after it was drawn,
// so the frame read now shows an earlier moment of the take: it is timed at that moment, none
// shows a moment before the take began, and the pictures of the take's last moments still come
// after its end. The take here began two minutes ago and ended thirty seconds ago, so the moments
// below put each picture before, inside or after it whatever the machine's load.
TEST_F (RecordingFixture, AFrameIsTimedAtTheMomentItShows)
{
    auto encoder = std::make_unique<StampKeepingEncoder>();
    auto& kept = *encoder;
    Recorder recorder (6, std::move (encoder));
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    const auto takeStart = now() - 120000.0;
    ASSERT_TRUE (recorder.start (media.file ("late.mp4").getFullPathName(), {}, {}, 1280, 720, takeStart));

    // Each picture shows a later moment than the last; the take ends thirty seconds ago before the
    // third. No number, or a moment still to come, is the moment read now, after the end.
    struct Case
    {
        double shownAgoMs;
        double takeEndBeforeNowMs; // 0: the end as it was
        bool taken;
    };
    const Case cases[] = { { 200000.0, 0.0, false }, { 90000.0, 0.0, true },        { 61000.0, 30000.0, true },
                           { std::numeric_limits<double>::quiet_NaN(), 0.0, false }, { -5000.0, 0.0, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shownAgoMs);
        if (c.takeEndBeforeNowMs > 0.0)
            recorder.endTakeAt (now() - c.takeEndBeforeNowMs);
        const auto count = kept.stamps.size();
        const auto before = now();
        const auto shownAt = std::isnan (c.shownAgoMs) ? c.shownAgoMs : before - c.shownAgoMs;
        EXPECT_EQ (c.taken, recorder.captureFrame ([] (std::uint8_t*, int, int) { return true; }, shownAt));
        ASSERT_EQ (count + (c.taken ? 1 : 0), kept.stamps.size());
        if (c.taken)
            EXPECT_NEAR ((double) kept.stamps.back(), shownAt - takeStart, 1.0);
    }
    recorder.stop();
}

/** A take's sound as its device writes it, block by block on the device's own thread. */
struct DeviceSound final : video::RecordingSoundClock
{
    double getSoundWrittenMs() const noexcept override { return writtenMs.load(); }
    std::atomic<double> writtenMs { 0.0 };
};

// A film is timed on its take's sound, not on the system's clock: the device here writes its sound
// up to five times as fast as the system's clock runs (a JACK server on its dummy back end falls
// behind it instead). Each frame lies within the sound written around its read-back, however the two
// threads meet, and while the sound pauses the picture takes no frame.
TEST_F (RecordingFixture, FramesAreTimedOnTheTakesSoundAsItsDeviceWritesIt)
{
    auto encoder = std::make_unique<StampKeepingEncoder>();
    auto& kept = *encoder;
    Recorder recorder (6, std::move (encoder));
    DeviceSound sound;
    recorder.setSoundClock (&sound);
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    const auto takeStart = now();
    ASSERT_TRUE (recorder.start (media.file ("sound-timed.mp4").getFullPathName(), {}, {}, 1280, 720, takeStart));

    std::atomic<bool> writing { true };
    std::thread device ([&] {
        while (writing.load())
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            sound.writtenMs.store (sound.writtenMs.load() + 5.0);
        }
    });
    const auto capture = [&recorder] { return recorder.captureFrame ([] (std::uint8_t*, int, int) { return true; }); };
    const auto deadline = now() + 60000.0;
    while ((kept.stamps.empty() || kept.stamps.back() < 3000) && now() < deadline)
    {
        const auto before = sound.getSoundWrittenMs();
        const auto count = kept.stamps.size();
        if (! capture())
            continue;
        const auto after = sound.getSoundWrittenMs();
        ASSERT_EQ (count + 1, kept.stamps.size());
        ASSERT_GE ((double) kept.stamps.back(), std::floor (before) - 1.0) << "frame " << count;
        ASSERT_LE ((double) kept.stamps.back(), after) << "frame " << count;
    }
    writing = false;
    device.join();
    ASSERT_GE (kept.stamps.size(), (size_t) 2);
    EXPECT_GE (kept.stamps.back(), 3000) << "the sound's three seconds were not filmed within a minute";

    // The sound stands still while the system's clock runs on for a fifth of a second: at most the
    // frame due when it stopped is taken.
    const auto count = kept.stamps.size();
    for (const auto pausedAt = now(); now() - pausedAt < 200.0;)
        capture();
    EXPECT_LE (kept.stamps.size(), count + 1);
    recorder.stop();
}

/** A held encoder that counts the frames it is given that are not all its own recorder's fill. */
struct FillCheckingEncoder final : video::RecorderEncoder
{
    explicit FillCheckingEncoder (std::uint8_t expected) : fill (expected) {}
    bool isThreaded() const override { return true; }
    bool open (const std::string&, int, int) override { return true; }
    bool finish (std::int64_t) override { return true; }
    double lastTimestampMs() const override { return 0; }
    bool writeFrame (const video::RecorderFrame& frame, std::int64_t, std::uint32_t) override
    {
        release.wait (-1);
        bool own = true;
        for (int y = 0; y < frame.height && own; ++y)
            for (int x = 0; x < frame.width * 4 && own; ++x)
                own = frame.pixels[y * frame.rowBytes + x] == fill;
        ++(own ? written : foreign);
        return true;
    }
    const std::uint8_t fill;
    juce::WaitableEvent release { true };
    std::atomic<int> written { 0 }, foreign { 0 };
};

// Two recordings at once, here as from two copies of the program or two tests side by side: the
// store has one name for the user, and a recording that finds it taken keeps its frames in memory.
TEST_F (RecordingFixture, TwoRecordingsAtOnceEachKeepTheirOwnFrames)
{
    Recorder::createCacheFileIfMissing();
    Reports reports; // outlives the recorders, whose threads may still report
    std::vector<FillCheckingEncoder*> encoders;
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (const std::uint8_t fill : { 0x11, 0x22 })
    {
        auto encoder = std::make_unique<FillCheckingEncoder> (fill);
        encoders.push_back (encoder.get());
        recorders.push_back (std::make_unique<Recorder> (1, std::move (encoder)));
        recorders.back()->addListener (&reports);
        ASSERT_TRUE (recorders.back()->start (media.file ("take" + juce::String (fill) + ".mp4").getFullPathName(), {}, {}, 640, 360));
    }
    // Each first frame waits in its encoder while the other recording fills its store.
    captureWhenDue (*recorders[0], 3, 0x11);
    captureWhenDue (*recorders[1], 3, 0x22);
    for (size_t i = 0; i < recorders.size(); ++i)
    {
        encoders[i]->release.signal();
        recorders[i]->stop();
        while (recorders[i]->isRecording())
            juce::Thread::yield();
        EXPECT_GT (encoders[i]->written.load(), 0) << "recording " << i;
        EXPECT_EQ (0, encoders[i]->foreign.load()) << "recording " << i << " was given the other's frames";
    }
}

/** A file whose name nobody can take over, not even root, while it is marked immutable; the mark
    is cleared at the end so that the test's folder can go. */
struct ImmutableFile
{
    explicit ImmutableFile (const juce::File& f) : file (f) {}
    ~ImmutableFile() { mark (false); }

    bool mark (bool immutable) const
    {
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close (fd);
        return done;
    }

    juce::File file;
};

/** Once the video is written and the sound is about to be added, makes the output's name one the
    finished file cannot replace. */
struct OutputLockedWhenMuxing final : video::RecorderListener
{
    explicit OutputLockedWhenMuxing (const juce::File& output) : lock (output) {}
    void muxingStarted (Recorder*) override { locked = lock.mark (true); }

    ImmutableFile lock;
    std::atomic<bool> locked { false };
};

TEST_F (RecordingFixture, AFinishedRecordingThatCannotReplaceTheOutputFailsAndIsKeptWhole)
{
    const ImmutableFile trial (media.file ("trial"));
    trial.file.replaceWithText ("x");
    if (! trial.mark (true))
        GTEST_SKIP() << "this file system keeps no immutable mark";
    trial.mark (false);

    const auto wav = writeWav (media, "locked.wav", 1.0);
    const auto out = media.file ("Locked Take.mp4");
    Reports reports; // outlives the recorder, whose thread may still report
    OutputLockedWhenMuxing locking (out);
    Recorder recorder (1);
    recorder.addListener (&reports);
    recorder.addListener (&locking);
    ASSERT_TRUE (recorder.start (out.getFullPathName(), wav.getFullPathName(), {}, 640, 360));
    captureWhenDue (recorder, 10);
    recorder.stop();
    ASSERT_TRUE (reports.waitFor ("failed")) << reports.get().joinIntoString ("\n");
    ASSERT_TRUE (locking.locked.load());

    const auto kept = RecordMuxerFfmpeg::muxFileFor (out);
    const auto said = reports.get().joinIntoString ("\n");
    EXPECT_FALSE (said.contains ("finished")) << said;
    EXPECT_TRUE (said.contains ("failed The recording could not replace " + out.getFullPathName() + "; it is kept whole as "
                                + kept.getFullPathName()))
        << said;
    EXPECT_EQ ("h264\naac", probe (kept, "stream=codec_name")) << "the whole recording, picture and sound";
    EXPECT_EQ ("h264", probe (out, "stream=codec_name")) << "the video-only file is left as it was";
    EXPECT_TRUE (wav.existsAsFile());
}

TEST_F (RecordingFixture, TenSecondsOfPerformanceBecomeOneInSyncH264AndAacFile)
{
    const auto wav = media.file ("take.wav");
    const auto out = media.file ("Take Video.mp4");
    Reports reports; // outlives the recorder, whose thread may still report
    Recorder recorder (3);
    recorder.addListener (&reports);
    // The sound side writes its WAV while the video records; here it is ready beforehand, so
    // that making it costs the recording no time.
    writeWav (media, "take.wav", 10.0);
    ASSERT_TRUE (recorder.start (out.getFullPathName(), wav.getFullPathName(), "take.wav", 1280, 720));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // A loaded machine (a sanitizer's build beside other builds) may give the encoder the last
    // frames' times late: the picture then ends where its last frame was taken, not at ten seconds.
    // The last frame is taken while it can still be shown for a whole frame within the ten seconds.
    constexpr double frameMs = 1000 / RecorderEncoderX264::frameRate; // in whole milliseconds, as the file stores it
    double lastTakingMs = 0.0, lastTakenMs = 0.0; // when the last frame was offered, and when it was taken
    int number = 0;
    auto frame = numberedFrame (1280, 720, number);
    while (juce::Time::getMillisecondCounterHiRes() - start < 10000.0 - frameMs)
    {
        if (recorder.isRecordingLongEnough())
        {
            const auto takingMs = juce::Time::getMillisecondCounterHiRes() - start;
            if (recorder.captureFrame ([&frame] (std::uint8_t* pixels, int, int) {
                    std::memcpy (pixels, frame.data(), frame.size());
                    return true;
                }))
            {
                lastTakingMs = takingMs;
                lastTakenMs = juce::Time::getMillisecondCounterHiRes() - start;
                frame = numberedFrame (1280, 720, ++number); // the next frame is ready before it is due
            }
        }
        juce::Thread::sleep (1);
    }
    recorder.stop();
    ASSERT_TRUE (reports.waitFor ("finished")) << reports.get().joinIntoString ("\n");
    EXPECT_TRUE (reports.get().contains ("finished take.wav;" + out.getFullPathName()));
    EXPECT_EQ (0, recorder.getDroppedFrameCount());
    EXPECT_FALSE (wav.exists());

    EXPECT_EQ ("h264\nMain", probe (out, "stream=codec_name,profile", "v:0"));
    EXPECT_EQ ("aac", probe (out, "stream=codec_name", "a:0"));
    const auto videoStart = probe (out, "stream=start_time", "v:0").getDoubleValue();
    const auto audioStart = probe (out, "stream=start_time", "a:0").getDoubleValue();
    EXPECT_NEAR (videoStart, audioStart, 0.020);
    const auto videoEnd = probe (out, "stream=duration", "v:0").getDoubleValue() + videoStart;
    EXPECT_NEAR ((reports.lastFrameMs.load() + frameMs) / 1000.0, videoEnd, 0.001) << "the last frame is shown for one frame";
    // The recorder's clock starts inside start, before the test's, and counts whole milliseconds;
    // the test may be held up between a capture and reading its own clock.
    EXPECT_GE (reports.lastFrameMs.load(), lastTakingMs - 1.0) << "at the time it was taken";
    EXPECT_LE (reports.lastFrameMs.load(), lastTakenMs + frameMs) << "at the time it was taken, within a frame";
    EXPECT_NEAR (10.0, probe (out, "format=duration").getDoubleValue(), 1.0 / RecorderEncoderX264::frameRate);
    // Every frame decodes.
    juce::ChildProcess decode;
    ASSERT_TRUE (decode.start (juce::StringArray { "ffmpeg", "-v", "error", "-i", out.getFullPathName(), "-fps_mode", "passthrough",
                                                   "-enc_time_base", "-1", "-f", "null", "-" },
                               juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut));
    const auto errors = decode.readAllProcessOutput();
    EXPECT_TRUE (errors.trim().isEmpty()) << errors;
    EXPECT_EQ ((juce::String) juce::String (number), probe (out, "stream=nb_frames", "v:0"));
    EXPECT_EQ ((juce::String) juce::String (number), TestMedia::run ({ "ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                                                      "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                                      out.getFullPathName() }).trim());
}

} // namespace recording_test
} // namespace video_test
