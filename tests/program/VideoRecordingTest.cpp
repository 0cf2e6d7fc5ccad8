// The toolbar's recording with the video engine beside it, over the program's own settings schema:
// the record command makes a film of the output with the take's sound when "Record video output"
// asks for one and the renderer draws, and the take's sound alone otherwise; either way exactly one
// take reaches the library, and nothing is left behind.
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/program/BandsOnAPad.h"

#include "control/ControlCommand.h"
#include "control/Modifiers.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "samples/SessionRecording.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/MessageLoop.h"
#include "video/core/Video.h"

#include <gtest/gtest.h>

namespace video_recording_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

class VideoRecordingTest : public session_tests::EngineSessionFixture
{
public:
    static constexpr double rate = 44100.0;
    static constexpr int block = 512;

    VideoRecordingTest()
    {
        features.calderwave = true;
        manager.addProvider (provider);
        manager.setValue (Ids::recBasePath, settings::PropertyValue (takesFolder().getFullPathName()));
        auto options = makeOptions();
        options.makePadProcessor = engine_tests::makeTestPads (0.25f);
        options.settings = &manager;
        makeSession (std::move (options));
        centre.setFirstCommandTarget (session.get());
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (rate, block);
        root->setMasterVolume (1.0f);
        root->setPadPlayState (0, 0, true);
        picture = folder.getChildFile ("bands.png");
        EXPECT_TRUE (bands_on_a_pad::writeBands (picture));
        video = bands_on_a_pad::startVideo (*session, manager, folder, *session->getPad (0, 0), picture);
    }

    ~VideoRecordingTest() override
    {
        centre.setFirstCommandTarget (nullptr);
        video.reset();
        session.reset();
        maquillage::DataSourceRegistry::deleteInstance();
        manager.removeProvider (provider);
    }

    juce::File takesFolder() const { return folder.getChildFile ("takes"); }

    void sendRecord (bool on)
    {
        control::ControlCommand command;
        ASSERT_TRUE (command.parse (juce::String ("@ctl[0x1e][0x1][][0x1] .= SetLogic(") + (on ? "true" : "false") + ")"));
        EXPECT_TRUE (centre.dispatchCommand (command, control::Modifiers()));
    }

    /** About a second and a half of sound, rendered as the device would while the renderer draws
        beside it. */
    void play()
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int i = 0; i < (int) (1.5 * rate / block); ++i)
        {
            buffer.clear();
            session->getAudioProcessor()->processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }

    void recordATake()
    {
        sendRecord (true);
        play();
        sendRecord (false);
    }

    std::vector<juce::String> libraryTakes() const
    {
        std::vector<juce::String> paths;
        for (const auto& row : samples::Collection::getInstance()->getDatabase()->getItems (samples::SessionRecording::tableName, {}))
            paths.push_back (row->getValue ("filePath").toString());
        return paths;
    }

    program::Features features;
    Ids provider { 0, juce::File::getSpecialLocation (juce::File::tempDirectory), features };
    settings::SettingsManager manager;
    juce::File picture;
    std::unique_ptr<marlowfen_engine_video::Video> video;
};

/** The lines of the film's video stream ffprobe reads; empty when it has none. */
juce::String linesOf (const juce::File& film)
{
    juce::ChildProcess probe;
    return probe.start (juce::StringArray { "ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=height",
                                            "-of", "csv=p=0", film.getFullPathName() })
               ? probe.readAllProcessOutput().trim()
               : juce::String();
}

} // namespace video_recording_test

using namespace video_recording_test;

TEST_F (VideoRecordingTest, TheTakeIsAFilmWhenThePictureIsRecordedAndTheSoundOtherwise)
{
    ASSERT_TRUE (video->isReady());
    const struct Row
    {
        const char* what;
        int recordVideoOutput;
        bool rendererRuns;
        const char* extension;
        const char* lines;
    } rows[] = {
        { "240 lines", 1, true, ".mp4", "240" },
        { "720 lines", 4, true, ".mp4", "720" },
        { "Disabled", 0, true, ".wav", "" },
        { "an out-of-range choice", 9, true, ".wav", "" },
        // A renderer that does not draw makes no film: the sound is not lost waiting for one.
        { "the renderer stopped", 4, false, ".wav", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        takesFolder().deleteRecursively();
        samples::Collection::getInstance()->getDatabase()->executeAll ({ "DELETE FROM sessionRecordings;" });
        manager.setValue (Ids::recordVideoOutput, settings::PropertyValue (row.recordVideoOutput));
        if (! row.rendererRuns)
            video->stop();

        recordATake();
        // The film is entered once the video recorder has added the sound to it, on its own thread.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return ! libraryTakes().empty(); }, 120000)) << "no take entered";
        const auto takes = libraryTakes();
        ASSERT_EQ (takes.size(), 1u);
        const juce::File take (takes[0]);
        EXPECT_TRUE (take.existsAsFile()) << take.getFullPathName();
        EXPECT_EQ (take.getFileExtension(), row.extension) << take.getFullPathName();
        EXPECT_EQ (linesOf (take), row.lines);
        // What the film was made from goes once it holds it: only the take is left in the folder.
        EXPECT_EQ (takesFolder().findChildFiles (juce::File::findFiles, false).size(), 1) << "left beside the take";

        if (! row.rendererRuns)
        {
            video->start();
            ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return video->isReady(); }, 180000));
        }
    }
}

TEST_F (VideoRecordingTest, ATakeStillRunningWhenTheVideoEngineGoesIsFinishedAsAFilmAndEntered)
{
    ASSERT_TRUE (video->isReady());
    sendRecord (true);
    play();
    // As at quitting: the video engine goes first, while the output recorder still records.
    video.reset();
    EXPECT_FALSE (ombra::Recorder::getInstance().isRecording());
    const auto takes = libraryTakes();
    ASSERT_EQ (takes.size(), 1u);
    const juce::File film (takes[0]);
    EXPECT_EQ (film.getFileExtension(), ".mp4") << film.getFullPathName();
    EXPECT_EQ (linesOf (film), "720");
    EXPECT_EQ (takesFolder().findChildFiles (juce::File::findFiles, false).size(), 1) << "left beside the take";
}
