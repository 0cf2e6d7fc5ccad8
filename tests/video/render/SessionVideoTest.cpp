#include "ColourSource.h"

#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Session.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/core/Core.h"
#include "video/core/Video.h"
#include "video/render/SamplerCoreRenderTree.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace session_video_test
{

// Under a sanitizer the render and message threads run several times slower and are descheduled
// at will: the paths still run and are checked for races and memory faults, but not the count
// of frames between a press and its picture.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool frameTimingChecked = false;
#elif defined(__has_feature)
  #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool frameTimingChecked = false;
  #else
constexpr bool frameTimingChecked = true;
  #endif
#else
constexpr bool frameTimingChecked = true;
#endif

using marlowfen_engine::Pad;

/** A session of the video product with real pads, its audio rendered block by block here, and its
    video controller drawing into textures. Pads are given clips and pictures (the test kinds). */
class SessionVideoTest : public testing::Test
{
protected:
    SessionVideoTest()
    {
        ColourSource::registerKinds (true);
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = folder;
        samples::setEnvironment (environment);
        marlowfen_engine::Session::Options options;
        *options.features.findFlag ("Calderwave") = true;
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new marlowfen_engine::PadAudioProcessor (name, false);
        };
        options.isShiftHeld = [] { return false; };
        session = std::make_unique<marlowfen_engine::Session> (nullptr, std::move (options));
        centre.setFirstCommandTarget (session.get());
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (pad_tests::rate, pad_tests::block);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f);
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
        video = std::make_unique<marlowfen_engine_video::Video> (*session, folder.getChildFile ("render.log"));
        video->getRenderTree().setOffscreenOutputSize (160, 90);
        video->getPreviewImage().setWanted (true);
    }

    ~SessionVideoTest() override
    {
        centre.setFirstCommandTarget (nullptr);
        video.reset();
        session.reset();
        ombra::Recorder::deleteInstance();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        ColourSource::registerKinds (false);
        folder.deleteRecursively();
    }

    Pad& givePicture (int column, int row, const juce::String& picture)
    {
        auto& pad = *session->getPad (column, row);
        auto& processor = *static_cast<marlowfen_engine::PadAudioProcessor*> (pad.getAudioProcessor());
        processor.setSource (pad_tests::makeRampClip (8 * pad_tests::beatSamples), 120.0, 8);
        pad.setSourceReady (true);
        pad.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
        pad.setMediaPath (picture);
        pad.setQuantizeValue (1.0);
        video->mediaChanged (&pad); // as the pad's loading tells its listeners
        return pad;
    }

    /** Clicks the pad's play command through its control address, as a skin or a controller does:
        a looping pad starts on the next beat, or stops. */
    void click (Pad& pad)
    {
        const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) pad.getFamilyIndex()),
                                               control::DeviceIndex ((std::uint32_t) pad.getDeviceIndex()),
                                               control::ControlIndex ((std::uint32_t) Pad::playCommand));
        for (const char* text : { "SetLogic(true)", "SetLogic(false)" })
        {
            control::ControlAction action;
            ASSERT_TRUE (action.parse (text));
            ASSERT_TRUE (centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers()));
        }
    }

    /** Renders audio until the pad's play state reached the message thread. */
    bool renderUntil (Pad& pad, bool playing)
    {
        juce::AudioBuffer<float> buffer (2, pad_tests::block);
        juce::MidiBuffer midi;
        return test_support::runMessageLoopUntil ([&] {
            session->getAudioProcessor()->processBlock (buffer, midi);
            return pad.isPlaying() == playing;
        }, 60000);
    }

    /** The preview frame when the pad's start reached the message thread's listeners. */
    struct FrameCounter : Pad::Listener
    {
        FrameCounter (marlowfen_engine_video::Video& v, Pad& p) : video (v), pad (p) { pad.addListener (this); }
        ~FrameCounter() override { pad.removeListener (this); }
        void playStateChanged (Pad*, bool playing) override
        {
            if (playing && started < 0)
                started = video.getPreviewImage().getSerial();
        }
        marlowfen_engine_video::Video& video;
        Pad& pad;
        int started = -1;
    };

    juce::Colour previewCentre (int* serial = nullptr) const
    {
        const auto image = video->getPreviewImage().get (serial);
        return image.isValid() ? image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2) : juce::Colour();
    }

    /** The serial of the first preview picture seen showing the colour at its centre; -1 when none did. */
    int shownAt (juce::Colour expected)
    {
        int serial = -1;
        const bool shown = test_support::runMessageLoopUntil ([&] {
            const auto c = previewCentre (&serial);
            return std::abs (c.getRed() - expected.getRed()) < 4 && std::abs (c.getGreen() - expected.getGreen()) < 4
                && std::abs (c.getBlue() - expected.getBlue()) < 4;
        }, 60000);
        return shown ? serial : -1;
    }

    juce::File folder = test_support::createUniqueTempFolder ("session-video-");
    control::ControlCenter centre;
    std::unique_ptr<marlowfen_engine::Session> session;
    std::unique_ptr<marlowfen_engine_video::Video> video;
};

TEST_F (SessionVideoTest, APadPressedThroughItsAddressShowsInThePreviewWithinTwoPasses)
{
    auto& redPad = givePicture (0, 0, "/pictures/ff0000ff.png");
    givePicture (1, 2, "/pictures/00ff00ff.png");
    video->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 60000));
    ASSERT_GE (shownAt (juce::Colour (0, 0, 0)), 0);

    // Past the renderer's unpaced warm-up (60 passes), frames come at the pace of a performance.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->getCore().getNumFramesDrawn() > 70; }, 60000));
    // The controller hears of the start on the message thread, just after the beat: from there on.
    // Listeners are told from the last added: the counter reads the frame after the controller posted.
    const FrameCounter counter (*video, redPad);
    redPad.removeListener (video.get());
    redPad.addListener (video.get());
    click (redPad);
    ASSERT_TRUE (renderUntil (redPad, true)); // on the beat
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.started >= 0; }, 60000));
    const int shown = shownAt (juce::Colour (255, 0, 0));
    ASSERT_GE (shown, 0);
    if (frameTimingChecked)
        EXPECT_LE (shown - counter.started, 2);

    click (*session->getPad (1, 2));
    click (redPad);
    ASSERT_TRUE (renderUntil (redPad, false));
    EXPECT_GE (shownAt (juce::Colour (0, 255, 0)), 0);
}

TEST_F (SessionVideoTest, AColumnsLevelAndMuteAreItsPicturesAlphaAndMute)
{
    auto& pad = givePicture (0, 4, "/pictures/ff0000ff.png");
    video->start();
    click (pad);
    ASSERT_TRUE (renderUntil (pad, true));
    ASSERT_GE (shownAt (juce::Colour (255, 0, 0)), 0);
    auto& column = *session->getMixerChannel (0);
    column.setVolume (0.5);
    EXPECT_GE (shownAt (juce::Colour (128, 0, 0)), 0);
    column.setMute (true);
    EXPECT_GE (shownAt (juce::Colour (0, 0, 0)), 0);
    column.setMute (false);
    EXPECT_GE (shownAt (juce::Colour (128, 0, 0)), 0);
}

TEST_F (SessionVideoTest, MediaIsLoadedOncePerChangeAndNeverEmptyIntoANewSlot)
{
    video->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 60000));
    auto& pad = *session->getPad (2, 5);
    juce::String uri;
    void* owner = nullptr;
    video->mediaChanged (&pad); // no media: nothing loaded
    EXPECT_FALSE (video->getCore().getSlotSource (21, uri, owner));
    givePicture (2, 5, "/pictures/00ff00ff.png");
    ASSERT_TRUE (video->getCore().getSlotSource (21, uri, owner));
    EXPECT_EQ ("/pictures/00ff00ff.png", uri);
    pad.setMediaPath ({});
    video->mediaChanged (&pad); // emptied once it held media: loaded empty
    ASSERT_TRUE (video->getCore().getSlotSource (21, uri, owner));
    EXPECT_TRUE (uri.isEmpty());
}

TEST_F (SessionVideoTest, PadsPlayingBeforeTheRendererStartsShowOnceItIsReady)
{
    auto& pad = givePicture (3, 0, "/pictures/0000ffff.png");
    click (pad);
    ASSERT_TRUE (renderUntil (pad, true));
    video->start();
    EXPECT_GE (shownAt (juce::Colour (0, 0, 255)), 0);
    video->stop();
    video->start(); // a restart builds every slot again
    EXPECT_GE (shownAt (juce::Colour (0, 0, 255)), 0);
}

TEST_F (SessionVideoTest, TheControllerDeletedWhileCommandsFlowLeavesTheSessionWorking)
{
    auto& pad = givePicture (0, 0, "/pictures/ff0000ff.png");
    video->start();
    std::atomic<bool> stop { false };
    std::thread poster ([&] {
        while (! stop.load())
            video->getCore().post (video::ControlMessage (0, 39, true));
    });
    click (pad);
    ASSERT_TRUE (renderUntil (pad, true));
    stop.store (true);
    poster.join();
    video.reset(); // while its commands are still queued
    click (pad);
    EXPECT_TRUE (renderUntil (pad, false));
}

} // namespace session_video_test
} // namespace video_test
