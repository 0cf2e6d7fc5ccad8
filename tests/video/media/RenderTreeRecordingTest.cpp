#include "../render/RenderTreeFixture.h"
#include "../sources/FakeCamera.h"
#include "TestMedia.h"

#include "video/media/ImageExtractor.h"
#include "video/media/Recorder.h"
#include "video/media/RecordingSoundClock.h"
#include "video/render/RenderTreeRecording.h"
#include "video/sources/SourceCamera.h"
#include "video/sources/SourceShader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace video_test
{
namespace render_tree_recording_test
{

using video::RenderTreeRecording;

/** Records what recorders report, from whichever thread. */
struct Reports final : video::RecorderListener
{
    void recordingFinished (video::Recorder*, const juce::String& files, double) override { add ("finished " + files); }
    void recordingFailed (video::Recorder*, const juce::String& reason) override { add ("failed " + reason); }

    void add (const juce::String& text)
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (text);
    }
    void clear()
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.clear();
    }
    juce::String find (const juce::String& start)
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (const auto& line : lines)
            if (line.startsWith (start))
                return line;
        return {};
    }
    std::mutex lock;
    juce::StringArray lines;
};

/** A recording control whose tree only counts what it is asked. */
struct RecordingControl : testing::Test
{
    RecordingControl()
    {
        RenderTreeRecording::Tree tree;
        tree.inputTextureName = [] (int) { return std::string(); };
        tree.bindInput = [this] (int plane, int width, int height, bool) { binds.add (juce::String (plane) + " " + juce::String (width) + "x" + juce::String (height)); };
        tree.requestRedraw = [] {};
        recording = std::make_unique<RenderTreeRecording> (std::move (tree));
    }

    void send (int id, const juce::var& argument = {}) { recording->handleMessage (video::ControlMessage (-1, id, argument)); }

    juce::StringArray binds;
    std::unique_ptr<RenderTreeRecording> recording;
};

TEST_F (RecordingControl, TheFileListNamesTheSoundAndTheOtherFiles)
{
    recording->setRecordingMode (1);
    struct Case { const char* list; const char* audio; const char* others; };
    const Case cases[] = {
        { "take.wav", "take.wav", "" },
        { "a.wav;b.wav;c.wav", "c.wav", "a.wav;b.wav" },
        { " ;a.wav; ;b.wav; c.wav ;", "c.wav", "a.wav;b.wav" },
        { "a.wav;b.wav", "", "a.wav;b.wav" }, // two files: no sound file
        { "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.list);
        send (Cmd::SetRecordingFiles, c.list);
        EXPECT_TRUE (recording->prepareRecording (1));
        EXPECT_EQ (juce::String (c.audio), recording->getRecordingAudioFile());
        EXPECT_EQ (juce::String (c.others), recording->getRecordingFiles().joinIntoString (";"));
    }
    EXPECT_EQ ("1 640x360", binds[0]) << "the recorded plane is bound at the preset's size";
}

TEST_F (RecordingControl, WithVideoRecordingOffNothingIsPreparedAndKeepAudioReachesTheRecorderAtOnce)
{
    for (int mode : { -1, -2 })
    {
        recording->setRecordingMode (mode);
        EXPECT_FALSE (recording->prepareRecording (1));
        recording->startRecording (1);
        EXPECT_EQ (nullptr, recording->getRecorder());
    }
    EXPECT_TRUE (binds.isEmpty());
    recording->setRecordingMode (0);
    ASSERT_TRUE (recording->prepareRecording (1));
    EXPECT_FALSE (recording->getRecorder()->isKeepingAudioFile());
    recording->setKeepAudio (true);
    EXPECT_TRUE (recording->getRecorder()->isKeepingAudioFile());
}

/** The sampler's render tree on a running core, recording its program picture. */
struct RecordingTree : RenderTreeTest
{
    // The renderer tells the reports and writes into the media's folder until it ends.
    ~RecordingTree() override { core.reset(); }

    TestMedia media;
    Reports reports;
};

TEST_F (RecordingTree, ASessionsPictureAndSoundAreRecordedIntoTheFolderUnderTheTemplatesName)
{
    // Two seconds of the session's sound, as the audio recorder writes it beside the video.
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-ac",
                      "2", "-c:a", "pcm_s16le", media.file ("take.wav").getFullPathName() });
    ASSERT_TRUE (media.file ("take.wav").existsAsFile());
    start ({ nullptr, nullptr }, [this] (video::SamplerCoreRenderTree& t) {
        t.settingChanged ("VideoRecordingMode", "0"); // 426 × 240
        t.getRecording().setRecorderListener (&reports);
    });
    loadSlot (0, "/pictures/ff0000ff.png");
    setActive (0, 0, true);
    expectShown (juce::Colour (255, 0, 0));

    const auto folder = media.getFolder().getChildFile ("Recordings");
    ASSERT_TRUE (folder.createDirectory());
    post (-1, Cmd::SetRecordingFolder, folder.getFullPathName());
    post (-1, Cmd::SetRecordingFileName, "show");
    post (-1, Cmd::SetRecordingFiles, media.file ("take.wav").getFullPathName());
    post (-1, Cmd::PrepareRecording);
    post (-1, Cmd::StartRecording);
    post (-1, Cmd::StartRecording); // running: ignored
    settle();
    const auto started = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return juce::Time::getMillisecondCounter() > started + 2000; }, 60000));
    post (-1, Cmd::StopRecording);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reports.find ("finished").isNotEmpty() || reports.find ("failed").isNotEmpty(); }, 120000));
    ASSERT_TRUE (reports.find ("failed").isEmpty()) << reports.find ("failed");

    const auto output = folder.getChildFile ("show Video.mp4");
    ASSERT_TRUE (output.existsAsFile()) << reports.find ("finished");
    EXPECT_EQ (1, folder.getNumberOfChildFiles (juce::File::findFiles));
    const auto streams = TestMedia::run ({ "ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0",
                                           output.getFullPathName() });
    EXPECT_TRUE (streams.contains ("h264,426,240")) << streams;
    EXPECT_TRUE (streams.contains ("aac")) << streams;
    const auto still = video::ImageExtractor().getStillImage (output.getFullPathName().toStdString(), 1000.0, -1.0);
    ASSERT_TRUE (still.isValid());
    const auto centre = still.getPixelAt (still.getWidth() / 2, still.getHeight() / 2);
    EXPECT_GT (centre.getRed(), 200);
    EXPECT_LT (centre.getGreen(), 40);

    // After the recording the preview is bound at its own size again.
    expectShown (juce::Colour (255, 0, 0));
}

/** The colour at the centre of what output 0 shows once it showed that colour; the preview may be hidden. */
bool outputShows (video::SamplerCoreRenderTree& tree, juce::Colour colour)
{
    return test_support::runMessageLoopUntil ([&] {
        const auto image = tree.getOutputImage (0).get();
        const auto c = image.isValid() ? image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2) : juce::Colour();
        return std::abs (c.getRed() - colour.getRed()) <= 3 && std::abs (c.getGreen() - colour.getGreen()) <= 3
            && std::abs (c.getBlue() - colour.getBlue()) <= 3;
    }, 60000);
}

TEST_F (RecordingTree, WithThePreviewHiddenTheFilmFollowsThePictureAndThePreviewShownAgainShowsTheNewOne)
{
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-ac",
                      "2", "-c:a", "pcm_s16le", media.file ("take.wav").getFullPathName() });
    start ({ nullptr, nullptr }, [this] (video::SamplerCoreRenderTree& t) {
        t.settingChanged ("VideoRecordingMode", "0"); // 426 × 240, larger than the 160 × 90 preview
        t.getRecording().setRecorderListener (&reports);
    });
    tree->setOutputVisible (1, false);
    loadSlot (0, "/pictures/ff0000ff.png");
    loadSlot (video::SlotGrid::slotOf (1, 0), "/pictures/00ff00ff.png");
    setActive (0, 0, true);
    ASSERT_TRUE (outputShows (*tree, juce::Colour (255, 0, 0)));
    post (-1, Cmd::SetRecordingFolder, media.getFolder().getFullPathName());
    post (-1, Cmd::SetRecordingFileName, "hidden");
    post (-1, Cmd::SetRecordingFiles, media.file ("take.wav").getFullPathName());
    post (-1, Cmd::PrepareRecording);
    post (-1, Cmd::StartRecording);
    const auto started = juce::Time::getMillisecondCounter();
    const auto waitUntilRecordedFor = [started] (juce::uint32 ms) {
        return test_support::runMessageLoopUntil ([&] { return juce::Time::getMillisecondCounter() > started + ms; }, 60000);
    };
    // The picture changes early in the take: with the preview hidden, only the recording has the
    // green drawn into what it films.
    ASSERT_TRUE (waitUntilRecordedFor (300));
    setActive (0, 0, false);
    setActive (1, 0, true);
    ASSERT_TRUE (outputShows (*tree, juce::Colour (0, 255, 0)));
    // The film's times count from the take's start, which the render thread took after `started`:
    // a still from past the moment green was seen here shows it, however long a loaded machine
    // took to draw it, and the take goes on long enough after that to hold the still.
    const auto greenSeenMs = juce::Time::getMillisecondCounter() - started;
    const auto stillMs = std::max<juce::uint32> (1800, greenSeenMs + 200);
    ASSERT_TRUE (waitUntilRecordedFor (stillMs + 700));
    post (-1, Cmd::StopRecording);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reports.find ("finished").isNotEmpty() || reports.find ("failed").isNotEmpty(); }, 120000));
    ASSERT_TRUE (reports.find ("failed").isEmpty()) << reports.find ("failed");
    const auto film = media.getFolder().getChildFile ("hidden Video.mp4");
    ASSERT_TRUE (film.existsAsFile()) << reports.find ("finished");
    const auto still = video::ImageExtractor().getStillImage (film.getFullPathName().toStdString(), (double) stillMs, -1.0);
    ASSERT_TRUE (still.isValid());
    EXPECT_EQ (426, still.getWidth());
    const auto centre = still.getPixelAt (still.getWidth() / 2, still.getHeight() / 2);
    EXPECT_GT (centre.getGreen(), 200) << centre.toDisplayString (false);
    EXPECT_LT (centre.getRed(), 40) << centre.toDisplayString (false);

    // The picture changes again while the preview is hidden; shown again, the preview shows the
    // new one, not what it last drew.
    setActive (1, 0, false);
    setActive (0, 0, true);
    ASSERT_TRUE (outputShows (*tree, juce::Colour (255, 0, 0)));
    tree->setOutputVisible (1, true);
    expectShown (juce::Colour (255, 0, 0));
}

/** Holds the render thread in its sources' update while it lives, as a slow pass does. */
struct SlowPass
{
    SlowPass()
    {
        ColourSource::holdUpdates = true;
        EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ColourSource::holding.load(); }, 60000)) << "the renderer was not held";
    }
    ~SlowPass() { ColourSource::holdUpdates = false; }
};

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void waitUntil (double moment)
{
    ASSERT_TRUE (test_support::runMessageLoopUntil ([moment] { return now() >= moment; }, 60000));
}

/** The sound of a take of that length, as the audio recorder leaves it: 48 kHz stereo WAV. */
void writeTake (const juce::File& file, double ms)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), 48000.0, 2, 16, {}, 0));
    ASSERT_NE (nullptr, writer);
    juce::AudioBuffer<float> silence (2, juce::roundToInt (ms * 48.0));
    silence.clear();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples()));
}

TEST_F (RecordingTree, AFilmStartsAndEndsWithItsTakeHoweverLateTheRendererTakesTheStartAndTheStop)
{
    start ({ nullptr, nullptr }, [this] (video::SamplerCoreRenderTree& t) {
        t.settingChanged ("VideoRecordingMode", "0");
        t.getRecording().setRecorderListener (&reports);
    });
    loadSlot (0, "/pictures/ff0000ff.png");
    setActive (0, 0, true);
    expectShown (juce::Colour (255, 0, 0));
    const auto take = media.file ("take.wav");
    post (-1, Cmd::SetRecordingFolder, media.getFolder().getFullPathName());
    post (-1, Cmd::SetRecordingFileName, "late");
    post (-1, Cmd::SetRecordingFiles, take.getFullPathName());
    post (-1, Cmd::PrepareRecording);
    settle();

    // The sound begins while the renderer is in a slow pass: it takes the start 0.3 s late.
    double takeStart = 0.0;
    {
        const SlowPass slow;
        takeStart = now();
        post (-1, Cmd::StartRecording, takeStart);
        waitUntil (takeStart + 300);
    }
    // It draws nothing for the last second of the take, and reaches the stop a second after the
    // sound ended, drawing meanwhile.
    waitUntil (takeStart + 1500);
    double takeEnd = 0.0;
    {
        const SlowPass slow;
        waitUntil (takeStart + 2500);
        takeEnd = now();
        tree->getRecording().endTakeAt (takeEnd);
    }
    writeTake (take, takeEnd - takeStart);
    waitUntil (takeEnd + 1000);
    post (-1, Cmd::StopRecording, takeEnd);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reports.find ("finished").isNotEmpty() || reports.find ("failed").isNotEmpty(); }, 120000));
    ASSERT_TRUE (reports.find ("failed").isEmpty()) << reports.find ("failed");

    const auto film = media.getFolder().getChildFile ("late Video.mp4");
    ASSERT_TRUE (film.existsAsFile()) << reports.find ("finished");
    const auto durationOf = [&film] (const char* stream) {
        return TestMedia::run ({ "ffprobe", "-v", "error", "-select_streams", stream, "-show_entries", "stream=duration", "-of", "csv=p=0",
                                 film.getFullPathName() }).getDoubleValue();
    };
    const auto seconds = (takeEnd - takeStart) / 1000.0;
    EXPECT_NEAR (durationOf ("a:0"), seconds, 0.05) << "the sound is the take's";
    EXPECT_NEAR (durationOf ("v:0"), durationOf ("a:0"), 0.1) << "picture and sound differ in length";
    // The frames are at their moments in the take: the first shows from its start until the
    // renderer drew again, and none is from after its end.
    const auto times = juce::StringArray::fromLines (TestMedia::run ({ "ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                                                       "packet=pts_time", "-of", "csv=p=0", film.getFullPathName() }).trim());
    ASSERT_GE (times.size(), 3) << times.joinIntoString (" ");
    EXPECT_EQ (0.0, times[0].getDoubleValue());
    EXPECT_GE (times[1].getDoubleValue(), 0.3 - 0.001) << times.joinIntoString (" ");
    EXPECT_LE (times[times.size() - 1].getDoubleValue(), seconds) << times.joinIntoString (" ");
}

/** A device writing the take's sound in step with the system's clock, from the take's start on. */
struct SoundInStep final : video::RecordingSoundClock
{
    double getSoundWrittenMs() const noexcept override
    {
        const auto start = takeStartMs.load();
        return start > 0.0 ? std::max (0.0, now() - start) : 0.0;
    }
    std::atomic<double> takeStartMs { 0.0 };
};

/** The film's frames in the order shown: each one's time in seconds and whether its centre is red. */
std::vector<std::pair<double, bool>> redFramesOf (const juce::File& film)
{
    // A frame with side data (the encoder's first) ends its line with a comma and adds an empty
    // line: only a line's first field, and only lines with one, are frames' times.
    std::vector<double> times;
    for (const auto& line : juce::StringArray::fromLines (TestMedia::run ({ "ffprobe", "-v", "error", "-select_streams", "v:0",
                                                                           "-show_entries", "frame=pts_time", "-of", "csv=p=0",
                                                                           film.getFullPathName() })))
        if (const auto time = line.upToFirstOccurrenceOf (",", false, false).trim(); time.isNotEmpty())
            times.push_back (time.getDoubleValue());
    const auto raw = film.getSiblingFile ("centres.rgb");
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-i", film.getFullPathName(), "-an", "-fps_mode", "passthrough", "-vf",
                      "crop=8:8,scale=1:1", "-f", "rawvideo", "-pix_fmt", "rgb24", raw.getFullPathName() });
    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    std::vector<std::pair<double, bool>> frames;
    for (size_t i = 0; i < times.size() && (i + 1) * 3 <= bytes.getSize(); ++i)
        frames.emplace_back (times[i], static_cast<const juce::uint8*> (bytes.getData())[i * 3] > 128);
    return frames;
}

using Frames = std::vector<std::pair<double, bool>>;
const double turnSlackSeconds = (video::Core::framePeriodMs * 1.5 + 2.0) / 1000.0;

Frames::const_iterator findTurn (const Frames& frames, bool red)
{
    if (frames.size() < 2)
        return frames.end();
    return std::find_if (frames.begin() + 1, frames.end(), [red] (const auto& f) { return f.second == red; });
}

/** The film's picture turns red (or back) where its take's sound starts (or stops): the last frame
    before the change is from before the moment and the first one of the change from after it,
    each within half a pass of the output (the pass nearest the moment heard shows it) and the
    pass in which the renderer learnt of the change. */
bool turnsAt (const Frames& frames, bool red, double seconds)
{
    const auto turn = findTurn (frames, red);
    return turn != frames.end() && std::prev (turn)->first <= seconds + turnSlackSeconds && turn->first >= seconds - turnSlackSeconds;
}

/** As turnsAt, saying which frames are out of place. */
void expectTurnAt (const Frames& frames, bool red, double seconds, const juce::String& frameList)
{
    const auto turn = findTurn (frames, red);
    ASSERT_NE (frames.end(), turn) << "the film never turned " << (red ? "red" : "black") << ": " << frameList;
    EXPECT_LE (std::prev (turn)->first, seconds + turnSlackSeconds) << "a frame from after the sound's change still shows the picture before it: " << frameList;
    EXPECT_GE (turn->first, seconds - turnSlackSeconds) << "the picture changed before its sound: " << frameList;
}

/** The pads' clock, noting when the renderer's passes read it (once a pass, for the latency). */
struct PacedPlayingPads : PlayingPads
{
    double getOutputLatencyMs() override
    {
        // The render thread alone writes: a pass is counted once its time is stored.
        const auto pass = passes.load();
        passTimes[(size_t) pass % passTimes.size()].store (now());
        passes.store (pass + 1);
        return PlayingPads::getOutputLatencyMs();
    }

    /** How far apart the two passes on either side of the moment came; infinite while no pass
        after it has come, or when the one before it is no longer kept. */
    double gapAround (double momentMs) const
    {
        const auto last = passes.load() - 1;
        auto after = std::numeric_limits<double>::infinity();
        for (auto pass = last; pass >= 0 && pass > last - (int) passTimes.size(); --pass)
        {
            const auto time = passTimes[(size_t) pass % passTimes.size()].load();
            if (time <= momentMs)
                return after - time;
            after = time;
        }
        return std::numeric_limits<double>::infinity();
    }

    std::array<std::atomic<double>, 4096> passTimes {};
    std::atomic<int> passes { 0 };
};

/** A take's film, its frames and when in the take the pad's sound started and stopped. */
struct FilmedTake
{
    Frames frames;
    double soundStart = 0.0, soundStop = 0.0;
    /** The renderer's passes came at its pace around the sound's changes (a machine that holds
        the renderer there shows the change late in the film by as much). */
    bool passesKeptPace = false;

    Frames framesFromTheStart() const { return { findTurn (frames, true), frames.end() }; }

    bool turnsWithItsSound() const
    {
        return turnsAt (frames, true, soundStart) && turnsAt (framesFromTheStart(), false, soundStop);
    }

    /** The film can tell when the renderer showed the changes: its frames kept pace, and a turn
        off its sound's moment came where the renderer's passes did not. */
    bool canBeTimed() const { return keptPace() && (passesKeptPace || turnsWithItsSound()); }

    juce::String frameList() const
    {
        juce::StringArray list;
        for (const auto& [time, red] : frames)
            list.add (juce::String (time, 3) + (red ? " red" : " black"));
        return list.joinIntoString (", ");
    }

    /** Frames came at about the recorder's pace throughout (50 ms apart here, up to 110 ms at the
        take's end). A machine too busy to render or encode leaves gaps (the recorder drops a frame
        rather than hold the renderer; a renderer held for a second learns of the pad's start only
        after it): a turn near one cannot be timed. */
    bool keptPace() const
    {
        const double longestGap = 5 * video::Recorder::captureIntervalMs / 1000.0;
        return frames.size() >= 20
               && std::adjacent_find (frames.begin(), frames.end(), [longestGap] (const auto& a, const auto& b) {
                      return b.first - a.first > longestGap;
                  }) == frames.end();
    }
};

/** The output plays a pad's sound long after it is computed (a device's large buffer, as an
    asynchronous server with many periods gives): the screen shows the pad that much later, and
    the film, timed on the take's sound, still shows it start and stop with its sound in the take. */
TEST_F (RecordingTree, APadsPictureStartsAndStopsWithItsSoundInTheFilmWhateverTheOutputsLatency)
{
    auto& pads = keptForTheRenderer<PacedPlayingPads>();
    auto& sound = keptForTheRenderer<SoundInStep>();
    start ({ nullptr, nullptr }, [this, &sound] (video::SamplerCoreRenderTree& t) {
        t.settingChanged ("VideoRecordingMode", "0");
        t.getRecording().setRecorderListener (&reports);
        t.getRecording().setSoundClock (&sound);
    }, [&] { core->setSyncClock (&pads); });
    // Each turn is held to what passes at the renderer's pace allow, and 2 ms: a pass later than
    // that after the one before, at a change, shows it late by as much.
    const double latePassMs = video::Core::framePeriodMs + 2.0;
    loadSlot (0, "/pictures/ff0000ff.png");
    post (-1, Cmd::SetRecordingFolder, media.getFolder().getFullPathName());

    const auto filmATake = [&] (const juce::String& name, double latency, FilmedTake& filmed)
    {
        reports.clear();
        expectShown (juce::Colours::black);
        const auto take = media.file (name + ".wav");
        post (-1, Cmd::SetRecordingFileName, name);
        post (-1, Cmd::SetRecordingFiles, take.getFullPathName());
        post (-1, Cmd::PrepareRecording);
        settle();

        // At each change: the pass that sees it, and the one that shows it the latency later.
        const auto renderedAtPace = [&pads, latency, latePassMs] (double changeMs) {
            return pads.gapAround (changeMs) <= latePassMs && pads.gapAround (changeMs + latency) <= latePassMs;
        };
        const auto takeStart = now();
        sound.takeStartMs = takeStart;
        post (-1, Cmd::StartRecording, takeStart);
        waitUntil (takeStart + 500);
        const auto soundStart = now();
        pads.playing[0] = true;
        setActive (0, 0, true); // the message thread's word, before the sound is heard
        waitUntil (soundStart + 1000);
        const auto soundStop = now();
        pads.playing[0] = false;
        setActive (0, 0, false);
        waitUntil (soundStop + 500 + latency);
        const auto takeEnd = now();
        tree->getRecording().endTakeAt (takeEnd);
        writeTake (take, takeEnd - takeStart);
        post (-1, Cmd::StopRecording, takeEnd);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reports.find ("finished").isNotEmpty() || reports.find ("failed").isNotEmpty(); }, 120000));
        ASSERT_TRUE (reports.find ("failed").isEmpty()) << reports.find ("failed");

        const auto film = media.getFolder().getChildFile (name + " Video.mp4");
        ASSERT_TRUE (film.existsAsFile()) << reports.find ("finished");
        filmed = { redFramesOf (film), (soundStart - takeStart) / 1000.0, (soundStop - takeStart) / 1000.0,
                   renderedAtPace (soundStart) && renderedAtPace (soundStop) };
    };

    for (const double latency : { 0.0, 50.0, 100.0 })
    {
        SCOPED_TRACE ("latency " + juce::String ((int) latency));
        pads.latencyMs = latency;
        FilmedTake filmed;
        constexpr int busyMachineTakes = 5;
        for (int take = 1; take <= busyMachineTakes && ! filmed.canBeTimed(); ++take)
        {
            filmATake ("latency " + juce::String ((int) latency) + " take " + juce::String (take), latency, filmed);
            ASSERT_FALSE (HasFatalFailure());
        }
        ASSERT_TRUE (filmed.canBeTimed()) << "the machine held the renderer at a change or left gaps in the film of every take, the last: "
                                          << filmed.frameList();

        EXPECT_FALSE (filmed.frames.front().second) << filmed.frameList();
        expectTurnAt (filmed.frames, true, filmed.soundStart, filmed.frameList());
        expectTurnAt (filmed.framesFromTheStart(), false, filmed.soundStop, filmed.frameList());
    }
}

TEST (RenderTreeMediaSettings, TheGeneratorAndCaptureModesSizeShaderAndCameraSources)
{
    video::SamplerCoreRenderTree tree (64, nullptr);
    video::SourceShader shader;
    tree.settingChanged ("VideoGeneratorResolutionMode", "1");
    EXPECT_EQ (640, shader.getWidth());
    EXPECT_EQ (360, shader.getHeight());
    tree.settingChanged ("VideoGeneratorResolutionMode", "9"); // no such preset: kept
    EXPECT_EQ (640, shader.getWidth());
    tree.settingChanged ("VideoGeneratorResolutionMode", "3");

    // A camera of 1280 × 720 is within the bounds of mode 3, not of mode 2.
    FakeCamera::Installed cameras (1, 1280, 720);
    for (const auto& [mode, width] : { std::pair { "2", 128 }, std::pair { "3", 1280 } })
    {
        tree.settingChanged ("VideoCaptureMode", mode);
        video::SourceCamera camera;
        ASSERT_TRUE (camera.open ("device://1", false));
        EXPECT_EQ (width, camera.getWidth()) << mode;
    }
    tree.settingChanged ("VideoCaptureMode", "4");
}

} // namespace render_tree_recording_test
} // namespace video_test
