#include "control/Modifiers.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsProvider.h"
#include "engine/pads/PadAudioProcessor.h"
#include "fx/fx/LimiterKernel.h"
#include "ombra/media/ExtendedCachedAudioFormatReader.h"
#include "ombra/sources/LoopingAudioSource.h"
#include "ombra/sources/SmoothingAudioFormatReaderSource.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "tests/engine/FakeAudioDevice.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/PackFixture.h"

#include <optional>

namespace session_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;
using marlowfen_engine::SessionAudioProcessor;

/** The recording input at a sample: different at every sample, so a shift or a loss shows. */
float inputAt (juce::int64 sample)
{
    return 0.25f * (float) std::sin ((double) sample * 0.01) + (float) (sample % 97) / 970.0f;
}

/** A pack whose pad (0, 0) holds a clip, on real pad processors rendered offline through the session's
    root with the recording input in each block; the performer's commands arrive through the control
    centre, the clock stands still until a recording starts it. */
struct PadRecordingFixture : PackFixture
{
    /** With clip pads the grid's columns play through the program's own clip processors, whose
        stretcher keeps the pitch and whose last start decides whether a press may wait for the grid. */
    void make (bool drumming, bool clipPads = false, juce::AudioIODevice* device = nullptr)
    {
        auto options = packOptions (drumming);
        options.makePadProcessor = [clipPads] (const juce::String& name, bool mainColumn) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, clipPads && mainColumn);
        };
        options.isApplicationStarted = [] { return true; };
        options.showWarning = [this] (const juce::String&, const juce::String& message) { warnings.add (message); };
        options.settings = recordingSettings;
        makeSession (std::move (options));
        const auto pack = library().addPack ("Recordings", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("old", 0.5), 0, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());

        auto* root = session->getAudioProcessor();
        // Through a device as the program plays one: its blocks reach the root in sub-blocks.
        if (device != nullptr)
        {
            session->startAudio();
            session->getAudioIO().audioDeviceAboutToStart (device);
        }
        else
            root->prepareToPlay (pad_tests::rate, pad_tests::block);
        root->setSessionParameter (SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        session->setClockStopped (true);
        oldTrack = pad().getMediaTrack()->getId();
    }

    void TearDown() override
    {
        centre.setFirstCommandTarget (nullptr);
        if (session != nullptr)
            session->stopAudio();
    }

    Pad& pad() { return *session->getPad (0, 0); }

    bool sendToPad (Pad& target, int command, const juce::String& actionText)
    {
        control::ControlAction action;
        if (! action.parse (actionText))
            return false;
        const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) target.getFamilyIndex()),
                                               control::DeviceIndex ((std::uint32_t) target.getDeviceIndex()),
                                               control::ControlIndex ((std::uint32_t) command));
        return centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers());
    }

    /** Renders blocks with the recording input in them. */
    void render (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < pad_tests::block; ++i)
                    buffer.setSample (ch, i, inputAt (sample + i));
            session->getAudioProcessor()->processBlock (buffer, midi);
            sample += pad_tests::block;
        }
    }

    /** Renders and runs the message loop until the pad holds a track other than the one given (a
        take once it is written and loaded). */
    bool renderUntilTrackOtherThan (juce::int64 track)
    {
        return test_support::runMessageLoopUntil ([&] {
            render (8);
            return pad().getMediaTrack() != nullptr && pad().getMediaTrack()->getId() != track;
        }, 60000);
    }

    /** Renders and runs the message loop until the pad's recording is over. */
    bool finishRecording (int command)
    {
        return test_support::runMessageLoopUntil ([&] {
            render (8);
            return pad().getSetting (command) < 0.5 && ! pad().isRecordWaiting();
        }, 30000);
    }

    static juce::AudioBuffer<float> readWhole (juce::AudioFormatReader& reader)
    {
        juce::AudioBuffer<float> whole (2, (int) reader.lengthInSamples);
        reader.read (&whole, 0, whole.getNumSamples(), 0, true, true);
        return whole;
    }

    control::ControlValue readPad (int command)
    {
        control::ControlValue value;
        const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) pad().getFamilyIndex()),
                                               control::DeviceIndex ((std::uint32_t) pad().getDeviceIndex()),
                                               control::ControlIndex ((std::uint32_t) command));
        centre.getControlValue (address, value);
        return value;
    }

    juce::String readPadText (int command)
    {
        const auto value = readPad (command);
        return value.getString() != nullptr ? *value.getString() : juce::String();
    }

    /** Starts the clock and renders until it stands just past the span's first beat. */
    void runClock()
    {
        session->setClockStopped (false);
        session->getAudioProcessor()->getMasterClock().start (0.0);
        render (2);
    }

    juce::AudioBuffer<float> buffer { 2, pad_tests::block };
    juce::MidiBuffer midi;
    juce::int64 sample = 0, oldTrack = -1;
    juce::StringArray warnings;
    settings::SettingsManager* recordingSettings = nullptr;
};

TEST_F (PadRecordingFixture, ASampleRecordedIntoThePadBecomesItsTrackAndPlaysBackAsRecorded)
{
    make (false);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(5)"));   // one beat
    EXPECT_EQ (pad().getRecordLengthBeats(), 1);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    EXPECT_GE (pad().getSetting (Pad::recordCommand), 0.5) << "the clock stood still: the recording runs at once";
    ASSERT_TRUE (finishRecording (Pad::recordCommand));
    ASSERT_TRUE (waitForPads());

    auto* track = pad().getMediaTrack();
    ASSERT_NE (track, nullptr);
    EXPECT_NE (track->getId(), oldTrack);
    EXPECT_EQ (track->getMediaType(), samples::SampleTrack::audio);
    EXPECT_TRUE (track->getName().startsWith ("Record"));
    const juce::File file (track->getFilePath());
    EXPECT_EQ (file.getParentDirectory().getFileName(), "_recordings");
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("; ");

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> stored (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (stored, nullptr);
    // A beat, to whole blocks.
    ASSERT_EQ (stored->lengthInSamples,
               marlowfen_engine::RecordSampleAudioProcessor::takeLengthFor (1, 120.0, pad_tests::rate, pad_tests::block));
    const auto written = readWhole (*stored);

    // The file holds a stretch of the input (to 16 bits) ...
    juce::int64 start = -1;
    for (juce::int64 s = 0; s < sample && start < 0; ++s)
        if (std::abs (inputAt (s) - written.getSample (0, 0)) < 1.5f / 32768.0f
            && std::abs (inputAt (s + 1) - written.getSample (0, 1)) < 1.5f / 32768.0f)
            start = s;
    ASSERT_GE (start, 0);
    for (int i = 0; i < written.getNumSamples(); ++i)
        ASSERT_NEAR (written.getSample (0, i), inputAt (start + i), 1.5 / 32768.0) << i;

    // ... and the pad plays exactly what the file holds, once its clip is in and read.
    const auto playsTheFile = [&] {
        auto* source = pad().getAudioProcessor()->getSource();
        if (source == nullptr || source->getReader() == nullptr)
            return false;
        const auto played = readWhole (*source->getReader());
        if (played.getNumSamples() != written.getNumSamples())
            return false;
        for (int i = 0; i < played.getNumSamples(); ++i)
            if (played.getSample (0, i) != written.getSample (0, i))
                return false;
        return true;
    };
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        render (1);
        return playsTheFile();
    }, 20000));
}

// The length and overdub a performer chose stay with the pad when its take becomes its clip, or
// other media is read into it: the next take records as the one before did.
TEST_F (PadRecordingFixture, TheChosenLengthAndOverdubOutlastTheTake)
{
    make (false);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(6)")); // two beats
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    ASSERT_TRUE (finishRecording (Pad::recordCommand));
    ASSERT_TRUE (waitForPads());
    ASSERT_NE (pad().getMediaTrack()->getId(), oldTrack) << "the take did not become the pad's clip";
    EXPECT_EQ (pad().getRecordLengthBeats(), 2);
    EXPECT_EQ (readPad (Pad::recordLengthCommand).getInteger(), 6);
    EXPECT_EQ (readPadText (Pad::recordLengthTextCommand), "2");

    // The pad's rows read again, as any media loaded into it has them read, leave overdub on.
    ASSERT_TRUE (sendToPad (pad(), Pad::overdubCommand, "SetLogic(true)"));
    pad().refreshFromRows();
    EXPECT_TRUE (readPad (Pad::overdubCommand).getLogic()) << "overdub was switched off by reading the pad's rows";
    EXPECT_EQ (pad().getRecordLengthBeats(), 2);
}

TEST_F (PadRecordingFixture, ARecordingThatCannotBeSavedLeavesThePadAsItWasAndSaysSo)
{
    make (false);
    // Where the recordings go there is a file: nothing can be written there.
    const auto samplesFolder = samples::getSamplesFolder();
    samplesFolder.createDirectory();
    ASSERT_TRUE (samplesFolder.getChildFile ("_recordings").replaceWithText ("in the way"));
    auto* clipBefore = pad().getAudioProcessor()->getSource();

    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    render (4);
    test_support::runPostedMessages();

    EXPECT_LT (pad().getSetting (Pad::recordCommand), 0.5);
    EXPECT_FALSE (pad().isRecordWaiting());
    EXPECT_EQ (pad().getMediaTrack()->getId(), oldTrack);
    EXPECT_EQ (pad().getAudioProcessor()->getSource(), clipBefore);
    EXPECT_FALSE (session->getAudioProcessor()->getSampleRecorder().isTakeUnderWay());
    EXPECT_EQ (warnings.size(), 1);
}

TEST_F (PadRecordingFixture, DrummingPressesRecordedIntoThePadBecomeItsSequence)
{
    make (true);
    session->focusCell (0, 1, 1);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(6)"));   // two beats
    ASSERT_TRUE (sendToPad (pad(), Pad::recordDrumsCommand, "SetLogic(true)"));
    ASSERT_TRUE (pad().getSequencer()->isRecording());

    auto& drum = *session->getDrummingGrid()->getPad (5);
    render (20);
    ASSERT_TRUE (sendToPad (drum, Pad::stateCommand, "SetLogic(true)"));
    ASSERT_TRUE (sendToPad (drum, Pad::stateCommand, "SetLogic(false)"));
    ASSERT_TRUE (finishRecording (Pad::recordDrumsCommand));

    auto* track = pad().getMediaTrack();
    ASSERT_NE (track, nullptr);
    EXPECT_EQ (track->getMediaType(), samples::SampleTrack::sequence);
    EXPECT_TRUE (track->getName().startsWith ("Pattern"));
    ASSERT_TRUE (pad().getSequencer()->hasSequence());
    const auto& events = pad().getSequencer()->getSequence()->events;
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.front().padIndex, 5);
    EXPECT_EQ (events.front().isOff, 0);
    EXPECT_NEAR (pad().getSequencer()->getLengthBeats(), 2.0, 1.0e-9);

    // The sequence replays on the drum quantise it was recorded with, kept in its row.
    const auto recordedWith = session->getSamplePackDrumQuantize();
    EXPECT_EQ (pad().getPadRow()->getReplaySequenceQuantize(), recordedWith);
    EXPECT_EQ (pad().getSequencer()->getPlaybackQuantize(), recordedWith);
    EXPECT_EQ (readPad (Pad::replayQuantizeCommand).getReal(), recordedWith);
    // Told to follow the pack, it replays on the pack's drum quantise as that changes.
    ASSERT_TRUE (sendToPad (pad(), Pad::replayQuantizeCommand, "SetReal(-1)"));
    EXPECT_EQ (readPad (Pad::replayQuantizeCommand).getReal(), -1.0);
    session->setSamplePackDrumQuantize (0.5);
    EXPECT_EQ (pad().getSequencer()->getPlaybackQuantize(), 0.5);
    ASSERT_TRUE (sendToPad (pad(), Pad::replayQuantizeCommand, "SetReal(2)"));
    session->setSamplePackDrumQuantize (0.25);
    EXPECT_EQ (pad().getSequencer()->getPlaybackQuantize(), 2.0);
    EXPECT_EQ (pad().getPadRow()->getReplaySequenceQuantize(), 2.0);
}

TEST_F (PadRecordingFixture, ASecondStartBeforeTheGridPointCancelsTheArmedRecording)
{
    make (false);
    runClock();
    pad().setQuantizeValue (4.0);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    EXPECT_TRUE (pad().isRecordWaiting());
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    EXPECT_FALSE (pad().isRecordWaiting());
    EXPECT_FALSE (pad().isActionScheduled());
    EXPECT_FALSE (session->getAudioProcessor()->getSampleRecorder().isTakeUnderWay());
    render (4 * pad_tests::beatSamples / pad_tests::block);
    EXPECT_FALSE (session->getAudioProcessor()->getSampleRecorder().isRecording());
    EXPECT_EQ (pad().getMediaTrack()->getId(), oldTrack);
}

TEST_F (PadRecordingFixture, TheRecordLengthComesFromTheTableOrWithOverdubFromTheClip)
{
    make (false);
    struct Case
    {
        int index;
        const char* text;
    };
    for (const Case& c : { Case { 7, "4" }, Case { 9, "16" }, Case { 3, "1" }, Case { 12, "16" } })
    {
        ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(" + juce::String (c.index) + ")"));
        EXPECT_EQ (readPadText (Pad::recordLengthTextCommand), c.text) << c.index;
    }

    // An 8-beat clip: with overdub on, the take lasts 8 beats whatever length is asked.
    ASSERT_TRUE (sendToPad (pad(), Pad::mediaBeatsCommand, "SetInteger(8)"));
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(5)"));
    ASSERT_TRUE (sendToPad (pad(), Pad::overdubCommand, "SetLogic(true)"));
    EXPECT_EQ (pad().getRecordLengthBeats(), 8);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(9)"));
    EXPECT_EQ (pad().getRecordLengthBeats(), 8);
    EXPECT_EQ (readPad (Pad::recordLengthCommand).getInteger(), 8);
    EXPECT_EQ (readPadText (Pad::recordLengthTextCommand), "8");
    // A clip of a length the table lacks leaves the asked length.
    ASSERT_TRUE (sendToPad (pad(), Pad::mediaBeatsCommand, "SetInteger(6)"));
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(6)"));
    EXPECT_EQ (pad().getRecordLengthBeats(), 2);
}

TEST_F (PadRecordingFixture, AnArmedTakeCountsTheBeatsDownToItsGridPointAndReportsItsProgress)
{
    make (false);
    runClock();
    pad().setQuantizeValue (4.0);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(5)"));
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    ASSERT_TRUE (pad().isRecordWaiting());
    EXPECT_EQ (readPad (Pad::recordCountDownCommand).getInteger(), 4) << "four beats to the next 4-beat point";

    // The count falls beat by beat as the clock runs, and is gone once the take runs.
    for (int expected : { 3, 2, 1 })
    {
        render (pad_tests::beatSamples / pad_tests::block);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return readPad (Pad::recordCountDownCommand).getInteger() == expected; }, 60000))
            << expected << " beats left";
    }
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        render (8);
        return ! pad().isRecordWaiting();
    }, 30000));
    // Count-down and progress are published by the pad's timer on the message thread.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return readPad (Pad::recordCountDownCommand).getInteger() == -1; }, 60000));

    // The pad hears on the message thread that its take began.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad().getSetting (Pad::recordCommand) >= 0.5; }, 30000));
    // A quarter beat at a time, each time waiting for the timer to publish the moved progress: on a
    // loaded machine the take would otherwise end before the timer ran once.
    double highest = 0.0;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto before = readPad (Pad::recordProgressCommand).getNormal();
        render (juce::jmax (1, pad_tests::beatSamples / pad_tests::block / 4));
        test_support::runMessageLoopUntil ([&] {
            return readPad (Pad::recordProgressCommand).getNormal() != before || pad().getSetting (Pad::recordCommand) < 0.5;
        });
        highest = juce::jmax (highest, readPad (Pad::recordProgressCommand).getNormal());
        return pad().getSetting (Pad::recordCommand) < 0.5;
    }, 60000));
    EXPECT_GT (highest, 0.25) << "the take's progress was published while it ran";
    EXPECT_EQ (readPad (Pad::recordProgressCommand).getNormal(), 0.0);

    // A grid shorter than a beat shows no count-down.
    pad().setQuantizeValue (0.5);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    EXPECT_EQ (readPad (Pad::recordCountDownCommand).getInteger(), -1);
}

// A quantised take starts a lead ahead of its grid point, so that a hit played just early is caught,
// yet its clip begins on the point: the loop played back lands on the beat. The lead, the input
// before the point, closes the loop as it precedes the next pass's first beat.
TEST_F (PadRecordingFixture, AQuantisedTakeBeginsOnItsGridPointAndEndsWithTheLeadBeforeIt)
{
    make (false);
    runClock();
    struct Case { double quantizeBeats; int lengthIndex; int beats; };
    for (const auto& c : { Case { 1.0, 5, 1 }, Case { 2.0, 6, 2 } })
    {
        SCOPED_TRACE (c.beats);
        pad().setQuantizeValue (c.quantizeBeats);
        ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(" + juce::String (c.lengthIndex) + ")"));
        const auto pressed = sample;
        ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
        ASSERT_TRUE (pad().isRecordWaiting()) << "the running clock arms the take for the grid point";
        // Between the grid point and the flag going up the pad neither waits nor records: the take
        // is over once it is the pad's track.
        const auto before = pad().getMediaTrack()->getId();
        ASSERT_TRUE (renderUntilTrackOtherThan (before)) << "the take never became the pad's track";
        ASSERT_TRUE (finishRecording (Pad::recordCommand));
        ASSERT_TRUE (waitForPads());

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> stored (wav.createReaderFor (juce::File (pad().getMediaTrack()->getFilePath()).createInputStream().release(), true));
        ASSERT_NE (stored, nullptr);
        const auto written = readWhole (*stored);
        const int length = written.getNumSamples();
        ASSERT_GE (length, c.beats * pad_tests::beatSamples);

        // The input the take begins with, found among what was played since the press.
        const auto near = [&] (int i, juce::int64 s) { return std::abs (inputAt (s) - written.getSample (0, i)) < 1.5f / 32768.0f; };
        juce::int64 start = -1;
        for (auto s = pressed; s < sample && start < 0; ++s)
            if (near (0, s) && near (1, s + 1) && near (2, s + 2))
                start = s;
        ASSERT_GE (start, 0) << "the take's first sample is nowhere in the input";
        const auto grid = (juce::int64) std::llround (c.quantizeBeats * pad_tests::beatSamples);
        EXPECT_EQ (start % grid, 0) << "the take begins " << start % grid << " samples after a grid point";

        // Its last samples are the lead, the 200 ms before the point, less the block or so the
        // recorder waits to begin.
        const int lead = (int) (0.19 * pad_tests::rate);
        for (int j = 1; j <= lead; ++j)
            ASSERT_TRUE (near (length - j, start - j)) << "the take's end does not hold the input " << j << " samples before the point";
    }
}

// The recorder plays a take's passes as they come, off the grid. Once the take is the pad's clip,
// whether it ended at its length or the performer stopped it, a press on the pad waits for the
// grid point of the pad's quantise, as a press on any other pad does.
TEST_F (PadRecordingFixture, ARecordedPadStartsOnTheGridPointOfItsQuantise)
{
    make (false, true);
    runClock();
    struct Case { const char* take; double padQuantize, packQuantize; bool overdub; int gridBeats; };
    for (const auto& c : { Case { "a take ended at its length, the pad's 8 beats", 8.0, 1.0, false, 8 },
                           Case { "an overdub stopped by the performer, the pack's 2 beats", -1.0, 2.0, true, 2 } })
    {
        SCOPED_TRACE (c.take);
        session->setSamplePackQuantize (c.packQuantize);
        pad().setQuantizeValue (c.padQuantize);
        ASSERT_TRUE (sendToPad (pad(), Pad::overdubCommand, c.overdub ? "SetLogic(true)" : "SetLogic(false)"));
        ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(5)"));
        const auto before = pad().getMediaTrack()->getId();
        ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
        if (c.overdub)
        {
            // Half a pass over the clip's four beats, then the switch again.
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
                render (8);
                return pad().getSetting (Pad::recordCommand) >= 0.5 && ! pad().isRecordWaiting();
            }, 60000)) << "the overdub never ran";
            render (2 * pad_tests::beatSamples / pad_tests::block);
            ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(false)"));
        }
        ASSERT_TRUE (renderUntilTrackOtherThan (before)) << "the take never became the pad's track";
        ASSERT_TRUE (finishRecording (Pad::recordCommand));
        ASSERT_TRUE (waitForPads());
        // A press and release of the playing pad, rendered until it has stopped at its grid point.
        const auto pressUntilStopped = [&] {
            ASSERT_TRUE (sendToPad (pad(), Pad::playCommand, "SetLogic(true)"));
            ASSERT_TRUE (sendToPad (pad(), Pad::playCommand, "SetLogic(false)"));
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
                render (8);
                return ! pad().isPlaying();
            }, 60000)) << "the pad never stopped";
        };
        // A take that reached its length goes on round in the pad: pressed, it stops at its grid point.
        if (! c.overdub)
        {
            ASSERT_TRUE (pad().isPlaying()) << "the take did not play on";
            pressUntilStopped();
            if (HasFatalFailure())
                return;
        }

        // Pressed between two grid points, the pad is silent until the next one.
        const auto grid = (juce::int64) c.gridBeats * pad_tests::beatSamples;
        while (sample % grid < grid / 4 || sample % grid > grid / 2)
            render (1);
        ASSERT_FALSE (pad().isPlaying());
        ASSERT_TRUE (sendToPad (pad(), Pad::playCommand, "SetLogic(true)"));
        const auto pressed = sample;
        juce::int64 heard = -1;
        while (heard < 0 && sample < pressed + grid + pad_tests::beatSamples)
        {
            render (1);
            for (int i = 0; i < pad_tests::block && heard < 0; ++i)
                if (std::abs (buffer.getSample (0, i)) > 1.0e-4f)
                    heard = sample - pad_tests::block + i;
        }
        ASSERT_GE (heard, 0) << "the recorded pad was never heard";
        const auto point = (pressed / grid + 1) * grid;
        EXPECT_GE (heard, point) << "heard " << point - heard << " samples before the grid point, " << heard - pressed << " after the press";
        EXPECT_LT (heard, point + pad_tests::block) << "heard " << heard - point << " samples after the grid point";

        // Released, pressed again and released: the loop stops before the next take.
        ASSERT_TRUE (sendToPad (pad(), Pad::playCommand, "SetLogic(false)"));
        pressUntilStopped();
        if (HasFatalFailure())
            return;
    }
}

struct TakeAtItsLengthCase
{
    const char* name;
    bool clockRuns;       // the take waits for the pad's one-beat grid, else it starts at once with the clock
    int lengthIndex;      // 6: two beats, 7: four
    int playMode;
    bool streamed;        // the loader has no memory to spare: the take's file is streamed from disk
};

/** While it lives, the media loader has no memory budget and streams every file it reads; then it
    has its default budget again. */
struct StreamedFiles
{
    StreamedFiles() { marlowfen_engine::MediaLoader::setMemoryPercentage (0); }
    ~StreamedFiles() { marlowfen_engine::MediaLoader::setMemoryPercentage (60); }
};

class TakeAtItsLength : public PadRecordingFixture, public ::testing::WithParamInterface<TakeAtItsLengthCase>
{
public:
    PadAudioProcessor& player() { return dynamic_cast<PadAudioProcessor&> (*pad().getAudioProcessor()); }

    /** A streamed clip in play holds the next blocks where it reads, as a disk keeps ahead of a sound
        card; this render goes faster than any disk. A clip still waiting in the hand-over slot is
        not in play yet: the clip it would replace plays on without waiting for it. */
    bool waitUntilTheClipInPlayIsAhead()
    {
        auto* clip = player().getSource();
        if (clip == nullptr || ! clip->hasBufferingStage() || player().isSourceHandoverPending())
            return true;

        const auto at = clip->getNextReadPosition();
        const auto count = (int) std::min<juce::int64> (8 * pad_tests::block, clip->getTotalLength() - at);
        return test_support::runMessageLoopUntil ([&] { return clip->holds (at, count); }, 60000);
    }

    /** The pad plays a clip the media loader made of a file, held in memory or streamed, no longer
        the take the recorder handed it. */
    bool fileClipInPlay()
    {
        const auto* clip = player().getSource();
        const auto* reader = clip != nullptr ? clip->getReader() : nullptr;
        return ! player().isSourceHandoverPending()
            && (dynamic_cast<const ombra::ExtendedCachedAudioFormatReader*> (reader) != nullptr
                || dynamic_cast<const ombra::ExtendedStreamedAudioFormatReader*> (reader) != nullptr);
    }
};

// A take that reaches its length goes on round from its end in a pad that loops, in time with the
// input it recorded, and the take read back from its file takes its place as it plays: heard the
// output limiter's look-ahead late, the sound goes on through the hand-over without a break or a
// jump, for passes after it. A one-shot pad stops with its take and stays stopped. A file streamed
// from disk takes the take's place once its ring holds where play stands: until then the take plays on.
TEST_P (TakeAtItsLength, ALoopPlaysItsTakeOnThroughTheFileTakingItsPlace)
{
    const auto& c = GetParam();
    std::optional<StreamedFiles> streamed;
    if (c.streamed)
        streamed.emplace();
    make (false);
    if (c.clockRuns)
        runClock();
    pad().setQuantizeValue (1.0);
    ASSERT_TRUE (sendToPad (pad(), Pad::playModeCommand, "SetInteger(" + juce::String (c.playMode) + ")"));
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(" + juce::String (c.lengthIndex) + ")"));
    const auto& recorder = session->getAudioProcessor()->getSampleRecorder();

    // What the pads play, sample by sample from the press, and the end of the block in which the
    // take ended.
    const auto pressed = sample;
    std::vector<float> heard;
    bool recorded = false;
    juce::int64 takeEnd = -1;
    const auto renderHeard = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b)
        {
            ASSERT_TRUE (waitUntilTheClipInPlayIsAhead()) << "the streamed clip in play never read on";
            render (1);
            heard.insert (heard.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + pad_tests::block);
            recorded = recorded || recorder.isRecording();
            if (recorded && takeEnd < 0 && ! recorder.isRecording())
                takeEnd = sample;
        }
    };
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        renderHeard (8);
        return HasFatalFailure() || (takeEnd >= 0 && pad().getMediaTrack()->getId() != oldTrack);
    }, 120000)) << "the take never became the pad's track";
    ASSERT_FALSE (HasFatalFailure());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> stored (wav.createReaderFor (juce::File (pad().getMediaTrack()->getFilePath()).createInputStream().release(), true));
    ASSERT_NE (stored, nullptr);
    const auto take = readWhole (*stored);
    const int length = take.getNumSamples();
    // The file's clip in play (a stopped one-shot pad takes it at once), then two passes more.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        renderHeard (1);
        return HasFatalFailure() || fileClipInPlay();
    }, 120000)) << "the file's clip never took the take's place";
    ASSERT_FALSE (HasFatalFailure());
    const auto fileIn = sample;
    while (sample < fileIn + 2 * length)
    {
        renderHeard (8);
        ASSERT_FALSE (HasFatalFailure());
        test_support::runPostedMessages();
    }

    // The input the take begins with: its grid point, or where it started at once.
    juce::int64 takeStart = -1;
    for (auto s = pressed; s < takeEnd && takeStart < 0; ++s)
        if (std::abs (inputAt (s) - take.getSample (0, 0)) < 1.5f / 32768.0f && std::abs (inputAt (s + 1) - take.getSample (0, 1)) < 1.5f / 32768.0f)
            takeStart = s;
    ASSERT_GE (takeStart, 0) << "the take's first sample is nowhere in the input";
    const auto latency = fx::LimiterKernel::latency;
    const auto at = [&] (juce::int64 s) { return heard[(size_t) (s - pressed)]; };
    const auto after = (size_t) (takeEnd + latency + 2 * pad_tests::block - pressed);

    if (c.playMode != PadAudioProcessor::loopMode)
    {
        EXPECT_FALSE (pad().isPlaying());
        EXPECT_EQ (pad_tests::firstSoundAt ({ heard.begin() + (std::ptrdiff_t) after, heard.end() }, 1.0e-9f), -1) << "the one-shot pad played on";
        return;
    }

    // The pad's level, from a stretch well after the file's clip came in.
    const auto inTake = [&] (juce::int64 s) { return (int) (((s - latency - takeStart) % length + length) % length); };
    double product = 0.0, power = 0.0;
    for (auto s = fileIn + length / 2; s < fileIn + length / 2 + 1000; ++s)
    {
        product += at (s) * take.getSample (0, inTake (s));
        power += take.getSample (0, inTake (s)) * take.getSample (0, inTake (s));
    }
    const auto gain = (float) (product / power);
    ASSERT_GT (gain, 0.1f) << "the pad is not heard playing its take";

    EXPECT_TRUE (pad().isPlaying());
    EXPECT_TRUE (dynamic_cast<PadAudioProcessor&> (*pad().getAudioProcessor()).isQuantisedStart()) << "a press would not wait for the grid";
    EXPECT_GT (std::abs (at (takeEnd + latency + pad_tests::block / 2)), 0.0f) << "nothing in the first block after the take";
    // The take went in as it ended; the file's clip, reading what the file holds, is in its place.
    const auto* fileClip = player().getSource();
    EXPECT_EQ (fileClip->hasBufferingStage(), c.streamed) << "the file's clip is not read as the loader's budget says";
    const auto played = readWhole (*fileClip->getReader());
    ASSERT_EQ (played.getNumSamples(), length);
    for (int i = 0; i < length; i += 97)
        ASSERT_EQ (played.getSample (0, i), take.getSample (0, i)) << "the pad's clip is not the file's";
    // Only the clip's own fades at its ends, its reader's smoothing and its loop's, touch it where it wraps.
    constexpr int endFade = std::max (ombra::LoopingAudioSource::fadeLength, ombra::SmoothingAudioFormatReaderSource::fadeLength);
    for (auto s = pressed + (juce::int64) after; s < sample; ++s)
        if (const auto p = inTake (s); p > endFade && p < length - endFade)
            ASSERT_NEAR (at (s), gain * take.getSample (0, p), 1.0e-4f)
                << s - takeEnd << " samples after the take, " << s - fileIn << " after its file was in";
}

INSTANTIATE_TEST_SUITE_P (PadRecordingFixture, TakeAtItsLength, testing::Values (
    TakeAtItsLengthCase { "OnTheGridPoint", true, 7, PadAudioProcessor::loopMode, false },
    TakeAtItsLengthCase { "AtOnceWithTheClock", false, 6, PadAudioProcessor::loopMode, false },
    TakeAtItsLengthCase { "OneShot", false, 6, PadAudioProcessor::oneShotMode, false },
    TakeAtItsLengthCase { "StreamedOnTheGridPoint", true, 7, PadAudioProcessor::loopMode, true },
    TakeAtItsLengthCase { "StreamedAtOnceWithTheClock", false, 6, PadAudioProcessor::loopMode, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// A device period that is no whole number of the blocks takes are rounded to (700 samples at 44.1 kHz
// reach the session as 256 and 444, takes are whole 512s) ends a take inside a block: the pad goes on
// round its take from the sample after the take's last, in that block, as in the passes after it.
TEST_F (PadRecordingFixture, ATakeEndingInsideADeviceBlockPlaysOnFromTheSampleAfterIt)
{
    constexpr int period = 700;
    engine_tests::FakeAudioDevice device (44100.0, period);
    make (false, false, &device);
    // Two beats are 86 blocks of 512: the take is its beats long, and goes round in time with the
    // clock with nothing for it to mend.
    session->getAudioProcessor()->getMasterClock().setBpm (2 * 60 * 44100.0 / (86 * 512));
    pad().setQuantizeValue (1.0);
    ASSERT_TRUE (sendToPad (pad(), Pad::playModeCommand, "SetInteger(" + juce::String (PadAudioProcessor::loopMode) + ")"));
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(6)"));
    const auto& recorder = session->getAudioProcessor()->getSampleRecorder();

    std::vector<float> in (period), left (period), right (period), heard;
    const float* inputs[] = { in.data(), in.data() };
    float* outputs[] = { left.data(), right.data() };
    const auto callback = [&] {
        for (int i = 0; i < period; ++i)
            in[(size_t) i] = inputAt (sample + i);
        session->getAudioIO().audioDeviceIOCallbackWithContext (inputs, 2, outputs, 2, period, {});
        heard.insert (heard.end(), left.begin(), left.end());
        sample += period;
    };

    bool recorded = false;
    ASSERT_TRUE (sendToPad (pad(), Pad::recordCommand, "SetLogic(true)"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        callback();
        recorded = recorded || recorder.isRecording();
        return recorded && ! recorder.isRecording();
    }, 60000)) << "the take never ended";
    // The take plays from memory: its file is left out, as the message loop does not run from here.
    const auto* clip = dynamic_cast<PadAudioProcessor&> (*pad().getAudioProcessor()).getSource();
    ASSERT_NE (clip, nullptr);
    const auto take = readWhole (*clip->getReader());
    const auto length = (juce::int64) take.getNumSamples();
    while (sample < 3 * length)
        callback();

    juce::int64 takeStart = -1;
    for (juce::int64 s = 0; s + length < sample && takeStart < 0; ++s)
        if (inputAt (s) == take.getSample (0, 0) && inputAt (s + 1) == take.getSample (0, 1))
            takeStart = s;
    ASSERT_GE (takeStart, 0) << "the take's first sample is nowhere in the input";
    const auto takeEnd = takeStart + length;
    const auto subBlock = marlowfen_engine::VirtualAudioIO::subBlockFor (44100.0, period);
    ASSERT_TRUE (takeEnd % period != 0 && takeEnd % period != subBlock) << "the take ended on a block's edge: nothing to show";

    // Heard the limiter's look-ahead late: the take from its beginning at the sample after its last,
    // coming in on the start's fade over a prepared block (512 samples) and then as recorded, but
    // for the take's own fades at its ends where it wraps.
    const auto first = takeEnd + fx::LimiterKernel::latency;
    constexpr int startFade = 512;
    constexpr int endFade = std::max (ombra::LoopingAudioSource::fadeLength, ombra::SmoothingAudioFormatReaderSource::fadeLength);
    const auto inTake = [&] (juce::int64 s) { return (int) ((s - first) % length); };
    double product = 0.0, power = 0.0;
    for (auto s = first + startFade; s < first + length - endFade; ++s)
    {
        product += heard[(size_t) s] * take.getSample (0, inTake (s));
        power += take.getSample (0, inTake (s)) * take.getSample (0, inTake (s));
    }
    const auto gain = (float) (product / power);
    ASSERT_GT (gain, 0.1f) << "the pad is not heard playing its take from its beginning";

    for (auto s = first; s < (juce::int64) heard.size(); ++s)
    {
        const auto p = inTake (s);
        const auto x = s - first;
        const auto want = gain * take.getSample (0, p) * (x < startFade ? (float) x / startFade : 1.0f);
        if (x < endFade)
        {
            if (x > 16 && std::abs (want) > 1.0e-3f)
                ASSERT_GT (std::abs (heard[(size_t) s]), 1.0e-9f) << "silent " << x << " samples after the take";
        }
        else if (p > endFade && p < length - endFade)
            ASSERT_NEAR (heard[(size_t) s], want, 1.0e-5f) << x << " samples after the take";
    }
}

/** The drumming pads' sound, not the device input, is recorded when the setting asks for audio. */
TEST_F (PadRecordingFixture, RecordingTheDrummingPadsAsAudioTakesTheirSoundInsteadOfTheInput)
{
    struct DrumRecording : settings::SettingsProvider
    {
        int getNumSettings() const override { return 1; }
        void getSettingIds (juce::Array<int>& ids) const override { ids.add (0); }
        void describeSetting (int, settings::Setting& setting) override
        {
            setting.defineHidden ("Drum Pad Recording Mode", settings::PropertyValue (1));
        }
    } provider;
    settings::SettingsManager manager;
    manager.addProvider (provider);
    recordingSettings = &manager;
    make (true);
    ASSERT_TRUE (sendToPad (pad(), Pad::recordLengthCommand, "SetInteger(5)"));
    ASSERT_TRUE (sendToPad (pad(), Pad::recordDrumsCommand, "SetLogic(true)"));
    EXPECT_EQ (session->getRecordMode(), 1);
    EXPECT_GE (pad().getSetting (Pad::recordDrumsCommand), 0.5);
    EXPECT_LT (pad().getSetting (Pad::recordCommand), 0.5);
    ASSERT_TRUE (finishRecording (Pad::recordDrumsCommand));
    ASSERT_TRUE (waitForPads());

    auto* track = pad().getMediaTrack();
    ASSERT_NE (track, nullptr);
    ASSERT_NE (track->getId(), oldTrack);
    EXPECT_EQ (track->getMediaType(), samples::SampleTrack::audio);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> stored (wav.createReaderFor (juce::File (track->getFilePath()).createInputStream().release(), true));
    ASSERT_NE (stored, nullptr);
    const auto written = readWhole (*stored);
    ASSERT_GT (written.getNumSamples(), 0);
    EXPECT_EQ (written.getMagnitude (0, written.getNumSamples()), 0.0f) << "no drumming pad played: silence, not the input";
    session.reset();
}

} // namespace session_tests
