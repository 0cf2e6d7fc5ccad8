/*
 * Runs complete takes through the recorder singleton: set it up, prepare its callback, start, feed
 * the known signal, stop, then compare the files on disk and the listener calls with what went in.
 * The fixture deletes the singleton after each test, so settings do not carry over. A
 * parameterised suite repeats one long take for each format, and the remaining tests cover empty
 * takes, failing outputs, refused starts and the order of announcements.
 */
#include "RecordingFixtures.h"

#include "ombra/rec/RecorderCallback.h"
#include "ombra/rec/RecorderThread.h"
#include "ombra/rec/MP3WriterUMCAudioFormat.h"

#include <gtest/gtest.h>

using namespace recording_fixtures;

namespace recording_test
{

// The same rate that knownSample computes its tones with.
constexpr double rate = 44100.0;

// The two references point into the singleton, so they are dead once the destructor body has
// deleted it. The folder, a member, is removed after that, when the recorder no longer exists.
struct RecorderFixture : testing::Test
{
    TempFolder folder;
    RecordingListener listener;
    ombra::Recorder& recorder = ombra::Recorder::getInstance();
    rec::RecorderThread& thread = recorder.getThread();

    RecorderFixture()
    {
        // Added first, so the listener also hears the settings made below; tests that check an
        // exact sequence clear its events beforehand.
        recorder.addListener (&listener);
        recorder.setRecordingFolder (folder.get().getFullPathName());
        recorder.setFileNamePattern ("take - ");
        // Records source A alone, from the first two inputs (mask 3).
        recorder.setSources (1);
        recorder.setInputChannels (3);
        recorder.setSampleRate (rate);
    }

    ~RecorderFixture() override
    {
        // Removed before the singleton is deleted, so nothing said during the recorder's shutdown
        // reaches this listener.
        recorder.removeListener (&listener);
        ombra::Recorder::deleteInstance();
    }

    // Prepares the callback before starting. False does not always mean an error: a take that
    // waits for its signal also returns it.
    bool start()
    {
        recorder.getRecorderCallback().prepareToRecord (rate, 256);
        return recorder.start();
    }

    // The free room is the capacity minus what the writing thread has yet to take, so feeding goes
    // no faster than the writing.
    void feed (juce::int64 numSamples, const std::vector<int>& blockSizes, int channels = 2, juce::int64 firstIndex = 0)
    {
        feedKnownSignal (recorder.getAudioCallback(),
                         [this] { return rec::BufferingAudioSinkThread::fifoCapacity - thread.getNumReady(); },
                         channels, numSamples, blockSizes, firstIndex);
    }

    // Empty both when no take has finished and when one finished without files; tests that must
    // tell the two apart look at the listener's list itself.
    juce::String finishedPaths() const { return listener.finished.isEmpty() ? juce::String() : listener.finished.strings.getLast(); }
};

// Formats are made by a function because the thread takes ownership of the one it is given. The
// frame length is in samples and sets the tolerances of the lossy checks; lossless cases leave it
// at 0 and never use it.
struct FormatCase
{
    const char* name;
    std::function<std::unique_ptr<juce::AudioFormat>()> make;
    const char* codec;
    const char* extension;
    bool lossless;
    int frameLength;
};

// The codec is the name ffprobe prints. The MP3 format is built directly, not through the
// recorder's own list.
const FormatCase formatCases[] = {
    { "wav", [] { return ombra::Recorder::createFormat (ombra::Recorder::wav); }, "pcm_s16le", ".wav", true, 0 },
    { "aiff", [] { return ombra::Recorder::createFormat (ombra::Recorder::aiff); }, "pcm_s16be", ".aiff", true, 0 },
    { "flac", [] { return ombra::Recorder::createFormat (ombra::Recorder::flac); }, "flac", ".flac", true, 0 },
    { "ogg", [] { return ombra::Recorder::createFormat (ombra::Recorder::oggVorbis); }, "vorbis", ".ogg", false, 1024 },
    { "aac", [] { return ombra::Recorder::createFormat (ombra::Recorder::aac); }, "aac", ".m4a", false, 1024 },
    { "mp3", [] { return std::make_unique<media::MP3WriterUMCAudioFormat>(); }, "mp3", ".mp3", false, 1152 },
};

struct EveryFormat : RecorderFixture, testing::WithParamInterface<FormatCase>
{
};

TEST_P (EveryFormat, ThirtySecondsOfAKnownSignalArriveWhole)
{
    // 1323123 samples: the odd 123 make the length a multiple of neither 1024 nor 1152, so the
    // lossy encoders must deal with a part-filled last frame.
    constexpr juce::int64 length = 30 * 44100 + 123;
    const auto& format = GetParam();

    thread.setFormat (format.make());
    ASSERT_TRUE (start());
    // Device-sized blocks mixed with odd ones, as a sub-block splitter delivers them.
    feed (length, { 256, 256, 7, 512, 1, 100 });
    // Follows the last block without a pause, so stopping has to write out whatever is still in
    // the FIFO.
    recorder.stop();

    ASSERT_EQ (listener.finished.size(), 1);
    const juce::File file (finishedPaths());
    ASSERT_TRUE (file.existsAsFile()) << finishedPaths();
    EXPECT_EQ (file.getFileExtension(), format.extension);
    EXPECT_TRUE (listener.failures.isEmpty()) << listener.failures.joinIntoString ("|");

    const auto entries = probe (file);
    EXPECT_EQ (entries["codec_name"], format.codec);
    EXPECT_EQ (entries["sample_rate"], "44100");
    EXPECT_EQ (entries["channels"], "2");

    if (format.lossless)
    {
        const auto samples = readBack (file);
        ASSERT_EQ (samples.getNumSamples(), length);
        EXPECT_EQ (firstMismatch (samples), -1);
        // ffprobe may print "N/A" here; the sample count above has then already settled the
        // length.
        if (entries["duration_ts"] != "N/A")
        {
            EXPECT_EQ (entries["duration_ts"].getLargeIntValue(), length);
        }
    }
    else
    {
        // The encoder's priming samples, which players skip, show as the start time.
        const auto probed = (entries["duration"].getDoubleValue() - entries["start_time"].getDoubleValue()) * rate;
        // One frame of leeway, about 23 ms for 1024 samples and 26 ms for 1152, since an encoder
        // can only end on a whole frame.
        EXPECT_NEAR (probed, (double) length, format.frameLength) << entries["duration"] << " " << entries["start_time"];

        // What a player hears is the signal, each channel on its own, within the codec's error.
        const auto decoded = decodeWithFfmpeg (file);
        // An undecodable file comes back with no channels and stops here, before the loop reads
        // channels that are not there.
        ASSERT_EQ (decoded.getNumChannels(), 2);
        // Searches two frames either way, 2048 samples for AAC, for the best fit. Because each
        // channel has its own tone, swapped or merged channels fall below 15 dB.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_GT (signalToErrorDb (decoded, channel, 2 * format.frameLength), 15.0) << "channel " << channel;
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P (Recording, EveryFormat, testing::ValuesIn (formatCases),
                          [] (const testing::TestParamInfo<FormatCase>& info) { return std::string (info.param.name); });

TEST_F (RecorderFixture, StopRightAfterStartKeepsTheTake)
{
    recorder.setFileFormat (ombra::Recorder::wav);
    ASSERT_TRUE (start());
    // 300 samples last under 7 ms, so the take may end before the writing thread has had a turn.
    feed (300, { 300 });
    recorder.stop();

    ASSERT_EQ (listener.finished.size(), 1);
    const auto samples = readBack (juce::File (finishedPaths()));
    EXPECT_EQ (samples.getNumSamples(), 300);
    EXPECT_EQ (firstMismatch (samples), -1);
}

TEST_F (RecorderFixture, ManySmallBlocksLoseNoSubBlock)
{
    // Thousands of calls within each millisecond: every one of them is recorded.
    recorder.setFileFormat (ombra::Recorder::wav);
    ASSERT_TRUE (start());
    // The five sizes add up to 27 samples, which makes about 18500 callbacks for the whole signal.
    feed (100000, { 1, 2, 3, 16, 5 });
    // Can be checked before the stop because the callback counts on the thread that calls it,
    // which here is the test's own.
    EXPECT_EQ (recorder.getRecorderCallback().getSamplesCounted(), 100000);
    recorder.stop();

    const auto samples = readBack (juce::File (finishedPaths()));
    EXPECT_EQ (samples.getNumSamples(), 100000);
    EXPECT_EQ (firstMismatch (samples), -1);
}

TEST_F (RecorderFixture, StopWithNothingRecordedDeletesTheEmptyFileAndAnnouncesNone)
{
    recorder.setFileFormat (ombra::Recorder::wav);
    ASSERT_TRUE (start());
    // Kept from the opening announcement, since the finishing one names no file that could be
    // looked up.
    const auto opened = listener.opened.strings.getLast();
    recorder.stop();

    EXPECT_EQ (finishedPaths(), "");
    EXPECT_FALSE (juce::File (opened.upToFirstOccurrenceOf (";", false, false)).exists());
}

TEST_F (RecorderFixture, AFailingOutputIsReportedAndTheOthersAreKeptIntact)
{
    // Source B's file sits on a device that is always full; source A's on the real disk.
    const auto fullDisk = folder.get().getChildFile ("full");
    ASSERT_TRUE (juce::File ("/dev/full").createSymbolicLink (fullDisk, true));
    // Redirects by file name: whatever is meant for Channel B goes to the link, and the rest opens
    // as asked.
    thread.setStreamOpener ([fullDisk] (const juce::File& file) -> std::unique_ptr<juce::OutputStream> {
        const auto target = file.getFileName().contains ("Channel B") ? fullDisk : file;
        auto stream = std::make_unique<juce::FileOutputStream> (target, 32768);
        return stream->failedToOpen() ? nullptr : std::move (stream);
    });
    recorder.setSources (1 | 2);
    // Mask 15 selects four inputs, two for each source, which is why the signal is fed over four
    // channels.
    recorder.setInputChannels (15);
    recorder.setFileFormat (ombra::Recorder::wav);

    ASSERT_TRUE (start());
    // Five seconds of 16-bit stereo come to 882000 bytes per file, many times the 32768-byte
    // buffer, so the full device is hit well before the files close.
    feed (5 * 44100, { 256 }, 4);
    recorder.stop();

    ASSERT_FALSE (listener.failures.isEmpty());
    EXPECT_TRUE (listener.failures.joinIntoString ("|").contains ("Channel B"));
    ASSERT_EQ (listener.finished.size(), 1);
    // The whole string is used as one path, which works only if the failed file was left out of
    // the announcement.
    const juce::File kept (finishedPaths());
    EXPECT_TRUE (kept.getFileName().contains ("Marlowfen Recording")) << finishedPaths();
    const auto samples = readBack (kept);
    EXPECT_EQ (samples.getNumSamples(), 5 * 44100);
    EXPECT_EQ (firstMismatch (samples), -1);
    // Clearing up after the failed output must not have removed the device behind the link.
    EXPECT_TRUE (juce::File ("/dev/full").exists());
}

TEST_F (RecorderFixture, AStreamThatCannotOpenFailsTheStartAndKeepsTheOthersOpen)
{
    thread.setStreamOpener ([] (const juce::File& file) -> std::unique_ptr<juce::OutputStream> {
        if (file.getFileName().contains ("Master Mix"))
            return {};
        return std::make_unique<juce::FileOutputStream> (file);
    });
    recorder.setSources (1 | 4);
    // One missing stream is enough to fail the start, yet channel A's output stays open, as its
    // bit in the open sources shows.
    EXPECT_FALSE (start());
    ASSERT_EQ (listener.failures.size(), 1);
    EXPECT_TRUE (listener.failures[0].startsWith ("The recording files could not be opened"));
    EXPECT_EQ (thread.getOpenSources().get(), 1);
    EXPECT_TRUE (thread.getPaths()[rec::RecorderThread::masterMix].isEmpty());
    // -1 has every bit set and so closes all sources, including the one that was left open.
    recorder.closeOutputs (-1);
}

TEST_F (RecorderFixture, AFolderThatCannotBeMadeFailsTheStartWithAMessage)
{
    // An ordinary file stands where a parent folder is needed. Making a folder below it fails
    // whatever the user's rights are, which a read-only folder would not ensure.
    const auto blocker = folder.get().getChildFile ("blocker");
    ASSERT_TRUE (blocker.create());
    recorder.setRecordingFolder (blocker.getChildFile ("takes").getFullPathName());
    EXPECT_FALSE (start());
    EXPECT_EQ (listener.failures.size(), 1);
    EXPECT_FALSE (thread.isThreadRunning());
    EXPECT_FALSE (thread.hasOpenOutputs());
}

TEST_F (RecorderFixture, StartWithoutSourcesFailsAndStartsNoThread)
{
    recorder.setSources (0);
    EXPECT_FALSE (start());
    // The refusal has to come before the writing thread is started, or it would be left running
    // with nothing to write.
    EXPECT_FALSE (thread.isThreadRunning());
    EXPECT_FALSE (recorder.isRecording());
}

TEST_F (RecorderFixture, ChannelAAloneIsAnnouncedWithFiveEmptyPathsThenAlone)
{
    recorder.setFileFormat (ombra::Recorder::wav);
    listener.events.clear();
    ASSERT_TRUE (start());
    // The files are announced before the start, so a listener already knows the paths when it
    // hears that recording has begun.
    EXPECT_EQ (listener.events.joinIntoString (" "), "opened started armed state");
    const auto opened = listener.opened.strings.getLast();
    // The opening list has a fixed place for each source, empty when unused: one path and five
    // separators. The finishing list leaves empty places out, so here it is the bare path.
    EXPECT_TRUE (opened.endsWith (".wav;;;;;")) << opened;
    EXPECT_TRUE (juce::File (opened.upToFirstOccurrenceOf (";", false, false)).getFileName().startsWith ("take -  Marlowfen Recording"));
    EXPECT_TRUE (listener.states.back().recording);

    feed (1000, { 256 });
    recorder.stop();
    EXPECT_EQ (finishedPaths(), opened.upToFirstOccurrenceOf (";", false, false));
    EXPECT_FALSE (listener.states.back().recording);
}

// A take that waits for its signal is written into the files it opened at its start: whoever
// records beside it (the film that muxes its sound) hears of that take's files, not the last one's.
TEST_F (RecorderFixture, ATakeThatWaitsForItsSignalAnnouncesTheFilesItOpened)
{
    // Waiting takes both the auto-start setting and a listener that answers true; the fixture's
    // own listener does not override this.
    struct WaitsForSignal : RecordingListener
    {
        bool shouldWaitForSignal() override { return true; }
    } waiting;
    recorder.addListener (&waiting);
    recorder.setFileFormat (ombra::Recorder::wav);
    recorder.setAutoStart (true);
    waiting.events.clear();
    EXPECT_FALSE (start()) << "a take waiting for its signal records nothing yet";
    // The same sequence as a normal start but without "started", which has to wait for the signal.
    EXPECT_EQ (waiting.events.joinIntoString (" "), "opened armed state");
    ASSERT_FALSE (waiting.opened.isEmpty());
    const auto opened = waiting.opened.strings.getLast().upToFirstOccurrenceOf (";", false, false);
    EXPECT_TRUE (juce::File (opened).existsAsFile()) << opened;
    recorder.stop();
    recorder.setAutoStart (false);
    // The listener is local to this test and dies before the fixture, so it must be removed here
    // or the recorder would keep a pointer to a dead object.
    recorder.removeListener (&waiting);
}

TEST_F (RecorderFixture, StopWhileIdleStillFinishesWithNothing)
{
    listener.events.clear();
    recorder.stop();
    // Even an idle stop sends the finishing call, with an empty string, so a listener waiting for
    // it is not left hanging.
    EXPECT_EQ (listener.events.joinIntoString (" "), "state finished");
    EXPECT_EQ (finishedPaths(), "");
}

TEST_F (RecorderFixture, AddingAListenerAnnouncesToEveryListener)
{
    RecordingListener second;
    listener.events.clear();
    // The current state, folder and pattern go to all listeners, not just the new one, so a
    // listener must cope with hearing them again unchanged.
    recorder.addListener (&second);
    EXPECT_EQ (listener.events.joinIntoString (" "), "state folder pattern");
    EXPECT_EQ (second.events.joinIntoString (" "), "state folder pattern");
    recorder.removeListener (&second);
}

TEST_F (RecorderFixture, FileFormatChangesOnlyForANewKnownIndexAndAnUnknownOneIsRefused)
{
    recorder.setFileFormat (ombra::Recorder::flac);
    auto* flac = thread.getFormat();
    recorder.setFileFormat (ombra::Recorder::flac);
    // The same pointer shows that choosing the current format again does not build a new one.
    EXPECT_EQ (thread.getFormat(), flac);
    // Takes an index below the range, the format count itself and a fixed unknown one; each must
    // leave both the index and the format object as they were.
    for (const int unknown : { 9, -1, (int) ombra::Recorder::numFileFormats })
    {
        recorder.setFileFormat (unknown);
        EXPECT_EQ (recorder.getFileFormat(), ombra::Recorder::flac) << unknown;
        EXPECT_EQ (thread.getFormat(), flac) << unknown;
    }
}

TEST_F (RecorderFixture, TheQualityReachesTheWriter)
{
    recorder.setFileFormat (ombra::Recorder::aac);
    // Set before the start, because the writer is created with it when the files open.
    recorder.setQuality (8);
    ASSERT_TRUE (start());
    feed (10 * 44100, { 512 });
    recorder.stop();

    const juce::File file (finishedPaths());
    // 320 kbps for ten seconds: far more than the 128 kbps default would give.
    EXPECT_GT (file.getSize(), 300000);
}

} // namespace recording_test
