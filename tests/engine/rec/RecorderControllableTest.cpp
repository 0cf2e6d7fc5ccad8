/*
 * Checks the recorder controls against the recorder's single shared instance, with a fake session
 * and settings served from a temporary folder. A test turns recording on or off, or changes a
 * setting, and reads the outcome from the controls, the recorder and the paths the session was
 * given. Audio reaches the recorder only when a test feeds its device callback by hand. As the
 * recorder is shared, the fixture deletes it on the way out, so no state passes to the next test.
 */
#include "engine/rec/RecorderControllable.h"
#include "tests/engine/rec/RecordingSettings.h"
#include "tests/support/TempFolder.h"

#include "control/ControlDescription.h"
#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderCallback.h"
#include "ombra/rec/RecorderThread.h"
#include "services/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace
{

/** Starts and stops recordings as the session does, and keeps what it is given. */
struct FakeSession : marlowfen_engine::RecorderControllable::Session
{
    ombra::Recorder& recorder;
    juce::StringArray registered;
    int starts = 0;
    bool videoTakes = false;

    explicit FakeSession (ombra::Recorder& r) : recorder (r) {}

    bool startRecording() override
    {
        // Starting while already recording succeeds without a count, so starts tells how often the
        // recorder was really set up and started.
        if (recorder.isRecording())
            return true;
        ++starts;
        recorder.setInputChannels (3);
        recorder.setSampleRate (44100.0);
        recorder.getRecorderCallback().prepareToRecord (44100.0, 256);
        return recorder.start();
    }

    void stopRecording() override
    {
        recorder.setPaused (true);
        recorder.getAudioCallback().audioDeviceStopped();
        recorder.stop();
    }

    void registerRecording (const juce::String& paths, double, int) override { registered.add (paths); }
    bool videoTakesRecording (const juce::String&, double, int) override { return videoTakes; }
};

struct RecorderControlsFixture : testing::Test
{
    juce::File folder = test_support::createUniqueTempFolder ("engine-rec-");
    ombra::Recorder& recorder = ombra::Recorder::getInstance();
    FakeSession session { recorder };
    engine_tests::RecordingSettings provider;
    settings::SettingsManager manager;
    std::unique_ptr<marlowfen_engine::RecorderControllable> controls;

    RecorderControlsFixture()
    {
        // The folder is filled in before the provider is added, and both before the controls
        // exist, so the first values the controls read are the test's own.
        provider.folder = folder.getChildFile ("takes").getFullPathName();
        manager.addProvider (provider);
        controls = std::make_unique<marlowfen_engine::RecorderControllable> (session, recorder, &manager);
    }

    ~RecorderControlsFixture() override
    {
        // Members are destroyed only after this body, so the controls, which were given the
        // recorder, go by hand before it is deleted. The folder goes last, when no recorder is
        // left to write into it.
        controls.reset();
        ombra::Recorder::deleteInstance();
        folder.deleteRecursively();
    }

    void feed (int numSamples)
    {
        juce::AudioBuffer<float> block (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
            block.setSample (0, i, 0.25f), block.setSample (1, i, -0.25f);
        // Input and output are the same two channels, so anything the callback writes replaces the
        // samples just fed.
        recorder.getAudioCallback().audioDeviceIOCallbackWithContext (block.getArrayOfReadPointers(), 2,
                                                                      block.getArrayOfWritePointers(), 2, numSamples, {});
    }
};

TEST (RecorderControlsText, ElapsedTimeShowsMinutesThenHours)
{
    struct Case { int seconds; const char* text; };
    // Hours appear from 3600 seconds, without a leading zero. 359999 is 99 * 3600 + 59 * 60 + 59,
    // the last length shown; a hundred hours, 360000, read 00:00.
    for (const auto& c : { Case { 0, "00:00" }, Case { 59, "00:59" }, Case { 61, "01:01" }, Case { 3600, "1:00:00" },
                           Case { 35999, "9:59:59" }, Case { 36000, "10:00:00" }, Case { 359999, "99:59:59" },
                           Case { 360000, "00:00" } })
        EXPECT_EQ (marlowfen_engine::RecorderControllable::formatElapsed (c.seconds), c.text) << c.seconds;
}

TEST_F (RecorderControlsFixture, RegistersTheRecorderCommands)
{
    ASSERT_EQ (controls->getNumControls(), 3);
    juce::StringArray identifiers;
    for (int i = 0; i < controls->getNumControls(); ++i)
    {
        control::ControlDescription description;
        ASSERT_TRUE (controls->getControlDescription (i, description));
        identifiers.add (description.identifier);
    }
    EXPECT_EQ (identifiers.joinIntoString (" "), "Record RecordState RecordElapsedTimePrecisionUpToSeconds");
}

TEST_F (RecorderControlsFixture, TheSettingsReachTheRecorder)
{
    EXPECT_EQ (recorder.getThread().getFolder(), folder.getChildFile ("takes").getFullPathName());
    EXPECT_TRUE (folder.getChildFile ("takes").isDirectory());
    EXPECT_EQ (recorder.getFileFormat(), ombra::Recorder::flac);
    EXPECT_EQ (recorder.getThread().getQuality(), 5);
    EXPECT_EQ (recorder.getSources().get(), 1);

    // No message loop runs before the checks, so both changes must have reached the recorder when
    // setValueByKey returns.
    manager.setValueByKey ("recAudioFormat", settings::PropertyValue (0));
    manager.setValueByKey ("recQuality", settings::PropertyValue (2));
    EXPECT_EQ (recorder.getFileFormat(), ombra::Recorder::wav);
    EXPECT_EQ (recorder.getThread().getQuality(), 2);

    // A relative folder would depend on the working directory: it is not taken.
    manager.setValueByKey ("recBasePath", settings::PropertyValue ("relative/takes"));
    EXPECT_EQ (recorder.getThread().getFolder(), folder.getChildFile ("takes").getFullPathName());
}

TEST_F (RecorderControlsFixture, RecordStartsOnceAndStopsKeepingTheTake)
{
    controls->setRecording (true);
    EXPECT_TRUE (controls->isRecording());
    EXPECT_EQ (controls->getRecordState(), marlowfen_engine::RecorderControllable::recording);
    controls->setRecording (true);
    EXPECT_EQ (session.starts, 1);

    // 88210 samples at 44100 a second last just over two seconds; the elapsed text drops the
    // fraction and shows 00:02.
    feed (44100 * 2 + 10);
    controls->setRecording (false);
    EXPECT_FALSE (controls->isRecording());
    EXPECT_EQ (controls->getRecordState(), marlowfen_engine::RecorderControllable::idle);

    ASSERT_EQ (session.registered.size(), 1);
    const juce::File take (session.registered[0]);
    EXPECT_TRUE (take.existsAsFile());
    EXPECT_EQ (take.getFileExtension(), ".flac");
    // The elapsed text keeps the length of the last recording.
    EXPECT_EQ (controls->getElapsedText(), "00:02");
}

TEST_F (RecorderControlsFixture, NothingIsRegisteredForAnEmptyTakeOrOneTheVideoTakes)
{
    // The end of a take is reported by hand, with nothing recorded. The first call has an empty
    // path; the second has one, but the session says the video takes it. Either would leave an
    // entry if it were registered.
    controls->recordingFinished (&recorder, {});
    session.videoTakes = true;
    controls->recordingFinished (&recorder, "/tmp/a.wav");
    EXPECT_TRUE (session.registered.isEmpty());
}

} // namespace
