#include "control/Modifiers.h"
#include "engine/pads/PadAudioProcessor.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/PackFixture.h"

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
    void make (bool drumming)
    {
        auto options = packOptions (drumming);
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, false);
        };
        options.isApplicationStarted = [] { return true; };
        options.showWarning = [this] (const juce::String&, const juce::String& message) { warnings.add (message); };
        makeSession (std::move (options));
        const auto pack = library().addPack ("Recordings", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("old", 0.5), 0, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());

        auto* root = session->getAudioProcessor();
        root->prepareToPlay (pad_tests::rate, pad_tests::block);
        root->setSessionParameter (SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        session->setClockStopped (true);
        oldTrack = pad().getMediaTrack()->getId();
    }

    void TearDown() override { centre.setFirstCommandTarget (nullptr); }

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

    juce::AudioBuffer<float> buffer { 2, pad_tests::block };
    juce::MidiBuffer midi;
    juce::int64 sample = 0, oldTrack = -1;
    juce::StringArray warnings;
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
}

TEST_F (PadRecordingFixture, ASecondStartBeforeTheGridPointCancelsTheArmedRecording)
{
    make (false);
    session->setClockStopped (false);
    session->getAudioProcessor()->getMasterClock().start (0.0);
    render (2);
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

} // namespace session_tests
