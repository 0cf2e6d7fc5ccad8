#include "ColourSource.h"

#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/audio/GroupAudioProcessor.h"
#include "engine/session/Session.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "services/notices/UserNotices.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "tests/video/VideoSessionPads.h"
#include "video/core/Core.h"
#include "video/core/Video.h"
#include "video/render/SamplerCoreRenderTree.h"

#include <gtest/gtest.h>

#include <limits>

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
        session = video_tests::makeRunningVideoSession (centre);
        video = std::make_unique<marlowfen_engine_video::Video> (*session, folder.getChildFile ("render.log"));
        video->getRenderTree().setOffscreenOutputSize (160, 90);
        video->getPreviewImage().setWanted (true);
    }

    ~SessionVideoTest() override
    {
        centre.setFirstCommandTarget (nullptr);
        video.reset();
        maquillage::DataSourceRegistry::deleteInstance();
        session.reset();
        ombra::Recorder::deleteInstance();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        ColourSource::registerKinds (false);
        folder.deleteRecursively();
    }

    Pad& givePicture (int column, int row, const juce::String& picture)
    {
        return video_tests::giveLoopAndMedia (*session, *video, column, row, picture);
    }

    /** Clicks the pad's play command through its control address, as a skin or a controller does:
        a looping pad starts on the next beat, or stops. */
    void click (Pad& pad)
    {
        ASSERT_TRUE (video_tests::pressPlay (centre, pad));
    }

    /** Renders audio until the pad's play state reached the message thread. */
    bool renderUntil (Pad& pad, bool playing)
    {
        return video_tests::renderUntil (*session, pad, playing);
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
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 180000));
    ASSERT_GE (shownAt (juce::Colour (0, 0, 0)), 0);

    // Past the renderer's unpaced warm-up (60 passes), frames come at the pace of a performance.
    // The mixes may still be compiling between passes, as on a first start: a press shows all the same.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->getCore().getNumFramesDrawn() > 60; }, 60000));
    // The controller hears of the start on the message thread, just after the beat: from there on.
    // The picture is read on the message thread too, which a loaded machine can hold back for passes
    // after the renderer drew it: the fewest passes of up to three presses count.
    int fewestPasses = std::numeric_limits<int>::max();
    for (int press = 0; press < 3 && fewestPasses > 2; ++press)
    {
        if (press > 0)
        {
            click (redPad);
            ASSERT_TRUE (renderUntil (redPad, false));
            ASSERT_GE (shownAt (juce::Colour (0, 0, 0)), 0);
        }

        // Listeners are told from the last added: the counter reads the frame after the controller posted.
        const FrameCounter counter (*video, redPad);
        redPad.removeListener (video.get());
        redPad.addListener (video.get());
        click (redPad);
        ASSERT_TRUE (renderUntil (redPad, true)); // on the beat
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.started >= 0; }, 60000));
        const int shown = shownAt (juce::Colour (255, 0, 0));
        ASSERT_GE (shown, 0);
        fewestPasses = juce::jmin (fewestPasses, shown - counter.started);
    }

    if (frameTimingChecked)
        EXPECT_LE (fewestPasses, 2);

    click (*session->getPad (1, 2));
    click (redPad);
    ASSERT_TRUE (renderUntil (redPad, false));
    EXPECT_GE (shownAt (juce::Colour (0, 255, 0)), 0);
}

TEST_F (SessionVideoTest, TheVideoFamilysPictureControlsAndTransitionReachThePreview)
{
    auto& red = givePicture (0, 0, "/pictures/ff0000ff.png");
    auto& green = givePicture (1, 0, "/pictures/00ff00ff.png");
    video->start();
    click (red);
    click (green);
    ASSERT_TRUE (renderUntil (green, true));
    ASSERT_GE (shownAt (juce::Colour (255, 255, 0)), 0) << "the first transition screens the columns together";
    const auto set = [this] (int command, const control::ControlValue& value, int actionType) {
        const control::ControlAddress address (control::FamilyIndex (35), control::DeviceIndex (1),
                                               control::ControlIndex ((std::uint32_t) command));
        EXPECT_TRUE (centre.dispatchCommand (control::ControlCommand (address, control::ControlAction (actionType, value)),
                                             control::Modifiers()));
    };
    set (5, control::ControlValue::integer (2), control::ControlAction::setIntegerType); // "LAYERS ←": A on top
    EXPECT_GE (shownAt (juce::Colour (255, 0, 0)), 0);
    EXPECT_EQ (2, video->getCommands().getTransitionType());
    set (11, control::ControlValue::normal (0.375), control::ControlAction::setNormalType); // "MasterBrightness"
    EXPECT_GE (shownAt (juce::Colour (128, 0, 0)), 0);
}

TEST_F (SessionVideoTest, AStillPictureIsNotDrawnAgainWhileAPlayingOneKeepsThePace)
{
    auto& pad = givePicture (0, 0, "/pictures/ff0000ff.png");
    video->start();
    auto& core = video->getCore();
    const auto passesFromNow = [&core] (int count) {
        const int until = core.getNumPacedPasses() + count;
        return test_support::runMessageLoopUntil ([&] { return core.getNumPacedPasses() > until; }, 60000);
    };
    // Once a change has settled (half a second of passes), the black preview is left alone for
    // as many passes as a second holds.
    ASSERT_GE (shownAt (juce::Colour (0, 0, 0)), 0);
    ASSERT_TRUE (passesFromNow (40));
    const int drawn = core.getNumFramesDrawn();
    ASSERT_TRUE (passesFromNow (60));
    EXPECT_EQ (drawn, core.getNumFramesDrawn());

    // A playing pad is drawn at the output's pace though nothing is posted.
    click (pad);
    ASSERT_TRUE (renderUntil (pad, true));
    ASSERT_GE (shownAt (juce::Colour (255, 0, 0)), 0);
    ASSERT_TRUE (passesFromNow (40));
    const int playing = core.getNumFramesDrawn();
    ASSERT_TRUE (passesFromNow (60));
    EXPECT_GE (core.getNumFramesDrawn() - playing, 30);

    click (pad);
    ASSERT_TRUE (renderUntil (pad, false));
    ASSERT_GE (shownAt (juce::Colour (0, 0, 0)), 0);
    ASSERT_TRUE (passesFromNow (40));
    const int stopped = core.getNumFramesDrawn();
    ASSERT_TRUE (passesFromNow (60));
    EXPECT_EQ (stopped, core.getNumFramesDrawn());
}

TEST_F (SessionVideoTest, TheRenderThreadReadsLevelsPositionsAndTheClockOfTheSession)
{
    marlowfen_engine_video::SessionSync sync (*session, 8);
    auto& pad = givePicture (2, 3, "/pictures/ff0000ff.png");
    click (pad);
    ASSERT_TRUE (renderUntil (pad, true));
    juce::AudioBuffer<float> buffer (2, pad_tests::block);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
        session->getAudioProcessor()->processBlock (buffer, midi);
    auto* root = session->getAudioProcessor();
    EXPECT_FLOAT_EQ ((float) root->getOutputMeter (-1), sync.getLevel (0));
    // Reacting to the input, the generators' level is the input's, and the master's again once
    // the switch is off.
    ASSERT_NE (root->getInputMeter (-1), root->getOutputMeter (-1));
    session->setReactToAudioInput (true);
    EXPECT_FLOAT_EQ ((float) root->getInputMeter (-1), sync.getLevel (0)) << "the level follows the master while reacting to the input";
    session->setReactToAudioInput (false);
    EXPECT_FLOAT_EQ ((float) root->getOutputMeter (-1), sync.getLevel (0)) << "the level stays with the input once the switch is off";
    EXPECT_FLOAT_EQ ((float) root->getGroup (2)->getMeterLevel(), sync.getLevel (3));
    EXPECT_GT (sync.getLevel (3), 0.0f) << "the playing column sounds";
    for (const int index : { 9, 100, -1 })
        EXPECT_EQ (0.0f, sync.getLevel (index)) << index;

    const int slot = 2 * 8 + 3;
    EXPECT_GT (sync.getPadPosition (slot), 0.0);
    EXPECT_GT (sync.getPadPlayTime (slot), 0.0);
    for (const int outside : { -1, 64, 1000 })
        EXPECT_EQ (0.0, sync.getPadPosition (outside)) << outside;
    EXPECT_DOUBLE_EQ (root->getMasterClock().getBeatsElapsed() * 500.0, sync.getClockValue());
    EXPECT_GT (sync.getClockValue(), 0.0);

    // The picture hears the master output: its latest samples and their spectrum.
    float samples[8] = {};
    EXPECT_EQ (8, sync.getWaveform (-1, samples, 8));
    EXPECT_TRUE (std::any_of (std::begin (samples), std::end (samples), [] (float x) { return x != 0.0f; }));
    std::vector<float> spectrum (512, -1.0f);
    EXPECT_EQ (1024, sync.getSpectrum (-1, spectrum.data(), 512, 0.0f));
    EXPECT_TRUE (std::any_of (spectrum.begin(), spectrum.end(), [] (float x) { return x > 0.0f; }));
    EXPECT_TRUE (std::none_of (spectrum.begin(), spectrum.end(), [] (float x) { return x < 0.0f || ! std::isfinite (x); }));
    // A column's own sound is not captured: nothing, and zeros.
    float column[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    EXPECT_EQ (0, sync.getWaveform (2, column, 8));
    EXPECT_EQ (0.0f, column[7]);
    EXPECT_EQ (0, sync.getSpectrum (2, spectrum.data(), 512, 0.0f));
    EXPECT_EQ (0, sync.getWaveform (-1, nullptr, 8));
    sync.setAnalysisSwitch1 (-1, true);
    sync.setAnalysisSwitch2 (2, true);
    sync.setAnalysisSwitch2 (40, true); // no such group: nothing
    EXPECT_EQ (1.0f, root->getSessionParameter (marlowfen_engine::SessionAudioProcessor::needFftOnPast));
    EXPECT_EQ (1.0f, root->getGroup (2)->getGroupParameter (marlowfen_engine::GroupAudioProcessor::needPastAudio));
}

TEST_F (SessionVideoTest, AnIsfSpectrumInputFollowsATonePlayedByAnotherPad)
{
    // 3 kHz falls about the spectrum's 128th of 512 bands (23.4 Hz each); 9 kHz stays quiet. The
    // picture is red while the tone's bands sound and green where the quiet ones would.
    const auto shader = folder.getChildFile ("Tone.fs");
    ASSERT_TRUE (shader.replaceWithText (R"(/*{ "INPUTS": [ { "NAME": "fft", "TYPE": "audioFFT" } ] }*/
        void main() {
            float tone = 0.0, quiet = 0.0;
            for (int band = -4; band <= 4; ++band) {
                tone = max(tone, IMG_NORM_PIXEL(fft, vec2((128.5 + float(band)) / 512.0, 0.5)).r);
                quiet = max(quiet, IMG_NORM_PIXEL(fft, vec2((384.5 + float(band)) / 512.0, 0.5)).r);
            }
            gl_FragColor = vec4(tone > 0.02 ? 1.0 : 0.0, quiet > 0.02 ? 1.0 : 0.0, 0.0, 1.0);
        })"));
    auto& picture = givePicture (1, 0, shader.getFullPathName());
    video->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 180000));
    click (picture);
    ASSERT_TRUE (renderUntil (picture, true));
    EXPECT_GE (shownAt (juce::Colours::black), 0) << "nothing heard yet but the ramp";

    auto& tone = *session->getPad (0, 0);
    auto& processor = *static_cast<marlowfen_engine::PadAudioProcessor*> (tone.getAudioProcessor());
    processor.setSource (pad_tests::makeToneClip (8 * pad_tests::beatSamples, 128.0 * 48000.0 / 2048.0, 0.5f), 120.0, 8);
    tone.setSourceReady (true);
    tone.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
    tone.setQuantizeValue (1.0);
    click (tone);
    ASSERT_TRUE (renderUntil (tone, true));
    juce::AudioBuffer<float> buffer (2, pad_tests::block);
    juce::MidiBuffer midi;
    for (int i = 0; i < 40; ++i) // more than the transform's 2,048 samples
        session->getAudioProcessor()->processBlock (buffer, midi);
    EXPECT_GE (shownAt (juce::Colours::red), 0) << previewCentre().toString();
}

TEST_F (SessionVideoTest, AShaderThatDoesNotCompileSaysWhyOnItsPadUntilAGoodOneTakesItsPlace)
{
    const auto broken = folder.getChildFile ("Broken.fs"), good = folder.getChildFile ("Good.fs");
    ASSERT_TRUE (broken.replaceWithText ("/*{ \"INPUTS\": [] }*/\nvoid main() { gl_FragColor = undeclaredColour; }"));
    ASSERT_TRUE (good.replaceWithText ("/*{ \"INPUTS\": [] }*/\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }"));
    notices::UserNotices::getInstance().clear();
    auto& pad = givePicture (1, 0, broken.getFullPathName());
    video->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 180000));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.getMediaError().contains ("undeclaredColour"); }, 60000))
        << pad.getMediaError();
    EXPECT_TRUE (pad.getMediaError().contains ("Broken.fs")) << pad.getMediaError();
    // The notification bar tells it too, with the file's name.
    int told = 0;
    for (const auto& notice : notices::UserNotices::getInstance().getKept())
        told += notice.title == "Broken.fs" && notice.detail.contains ("undeclaredColour") ? 1 : 0;
    EXPECT_EQ (told, 1) << [] { juce::String all; for (const auto& n : notices::UserNotices::getInstance().getKept()) all << n.title << ": " << n.detail << "\n"; return all; }();

    pad.setMediaPath (good.getFullPathName());
    video->mediaChanged (&pad);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.getMediaError().isEmpty(); }, 60000)) << pad.getMediaError();
}

TEST_F (SessionVideoTest, TheAudioFxSlotsForgetTheControllerWhenItGoes)
{
    auto* master = session->getFxSlot (0);
    ASSERT_NE (nullptr, master);
    master->setX (0.3); // heard by the controller, which leaves the picture alone
    video.reset();
    for (int i = 0; auto* fx = session->getFxSlot (i); ++i)
    {
        fx->setX (0.6); // would call the deleted controller
        fx->setOn (true);
    }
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
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady(); }, 180000));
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

TEST_F (SessionVideoTest, TheInputsAShaderDeclaresBecomeItsPadsGeneratorControls)
{
    auto& pad = givePicture (2, 3, "/pictures/ff0000ff.png");
    const auto input = [] (const char* type, const char* name, const juce::var& value) {
        auto* object = new juce::DynamicObject();
        object->setProperty ("type", type);
        object->setProperty ("name", name);
        object->setProperty ("normalValue", value);
        return juce::var (object);
    };
    juce::Array<juce::var> point;
    point.add (0.5, 0.25);

    // From a thread of its own, as the render thread reports each shader it loads; only the latest
    // list of a slot reaches the pad, and slots outside the grid are nobody's.
    std::thread render ([&] {
        auto& core = video->getCore();
        core.shaderInputsDeclared (19, { input ("float", "old", 1.0) });
        core.shaderInputsDeclared (19, { input ("float", "speed", 0.25), input ("bool", "invert", true),
                                         input ("point2D", "centre", point) });
        for (const int outside : { -1, 64, 1000 })
            core.shaderInputsDeclared (outside, { input ("float", "lost", 1.0) });
    });
    render.join();
    EXPECT_EQ (1.0f, video->getCore().getIsfValue());
    EXPECT_TRUE (video->getCore().getIsfFlag());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.getGeneratorControls().size() == 3; }, 20000));
    const auto address = [&pad] (int command) {
        return control::ControlAddress (control::FamilyIndex ((std::uint32_t) pad.getFamilyIndex()),
                                        control::DeviceIndex ((std::uint32_t) pad.getDeviceIndex()),
                                        control::ControlIndex ((std::uint32_t) command));
    };
    control::ControlValue declared;
    ASSERT_TRUE (centre.getControlValue (address (Pad::declareGeneratorCommand), declared));
    EXPECT_EQ (declared, control::ControlValue::string ("[{\"type\": \"float\", \"name\": \"speed\", \"normalValue\": 0.25}, "
                                     "{\"type\": \"bool\", \"name\": \"invert\", \"normalValue\": true}, "
                                     "{\"type\": \"point2D\", \"name\": \"centre\", \"normalValue\": [0.5, 0.25]}]"));

    // A report still on its way when the controller goes is dropped with it.
    std::thread late ([&] { video->getCore().shaderInputsDeclared (19, {}); });
    late.join();
    video.reset();
    test_support::runPostedMessages();
    EXPECT_EQ (pad.getGeneratorControls().size(), 3);
}

} // namespace session_video_test
} // namespace video_test

namespace video_test::session_video_test
{

// A renderer that cannot start leaves the preview black: the performer reads why, and the next
// start with a render system that exists works again.
TEST_F (SessionVideoTest, ARendererThatCannotStartIsToldToThePerformer)
{
    auto& core = video->getCore();
    auto& notices = notices::UserNotices::getInstance();
    const auto toldOfSetUp = [&notices] {
        for (const auto& notice : notices.getKept())
            if (notice.title == "Video output" && notice.detail.contains ("renderer set-up"))
                return true;
        return false;
    };

    core.stop();
    notices.clear();
    core.settingChanged ("RenderSystem", "Direct3D9 Rendering Subsystem");
    core.start();
    EXPECT_TRUE (test_support::runMessageLoopUntil (toldOfSetUp, 60000));

    core.stop();
    notices.clear();
    core.settingChanged ("RenderSystem", "OpenGL Rendering Subsystem");
    core.start();
    auto& pad = givePicture (0, 0, "/pictures/ff0000ff.png");
    click (pad);
    EXPECT_TRUE (renderUntil (pad, true));
    EXPECT_FALSE (toldOfSetUp());
}

} // namespace video_test::session_video_test

#include "tests/video/core/SharedFrameReader.h"
#include "video/core/VideoCommands.h"

namespace video_test::session_video_test
{

/** The controller again, its mix shared under a name of this test's own, the pad's red playing. */
class OutputSharingTest : public SessionVideoTest
{
protected:
    OutputSharingTest()
    {
        video.reset();
        marlowfen_engine_video::VideoServices services;
        services.outputSharingName = shared_frame_reader::uniqueSenderName();
        objectName = video::SharedMemoryFrameSender::objectNameFor (services.outputSharingName);
        video = std::make_unique<marlowfen_engine_video::Video> (*session, folder.getChildFile ("render.log"),
                                                                 juce::Array<void*> { nullptr, nullptr }, services);
        video->getRenderTree().setOffscreenOutputSize (160, 90);
        video->getPreviewImage().setWanted (true);
        auto& red = givePicture (0, 0, "/pictures/ff0000ff.png");
        video->start();
        click (red);
        EXPECT_TRUE (renderUntil (red, true));
        EXPECT_GE (shownAt (juce::Colour (255, 0, 0)), 0);
    }

    ~OutputSharingTest() override { blocker.deleteRecursively(); }

    /** The "ScreenSharing" switch, set as the skin's button sets it. */
    void share (bool on)
    {
        const control::ControlAddress address (control::FamilyIndex (marlowfen_engine_video::VideoCommands::family),
                                               control::DeviceIndex (marlowfen_engine_video::VideoCommands::device),
                                               control::ControlIndex ((std::uint32_t) marlowfen_engine_video::VideoCommands::screenSharingCommand));
        control::ControlAction action;
        ASSERT_TRUE (action.parse (on ? "SetLogic(true)" : "SetLogic(false)"));
        ASSERT_TRUE (centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers()));
    }

    /** Waits until the other program reads a red frame of the preview's size sent after the count. */
    bool readsRedAfter (std::uint64_t frames, shared_frame_reader::Frame& frame) const
    {
        return test_support::runMessageLoopUntil ([&] {
            if (! shared_frame_reader::readFrame (objectName, frame) || frame.frames <= frames)
                return false;
            const auto c = frame.at (frame.width / 2, frame.height / 2);
            return frame.width == 160 && frame.height == 90 && c.getRed() > 250 && c.getGreen() < 4 && c.getBlue() < 4;
        }, 60000);
    }

    juce::String objectName;
    juce::File blocker;
};

TEST_F (OutputSharingTest, AnotherProgramSeesTheMixWhileTheSwitchIsOnWithNoOutputShownOrAfterARestartAndOffItIsFreed)
{
    EXPECT_FALSE (shared_frame_reader::exists (objectName)) << "nothing is shared before the switch";
    share (true);
    shared_frame_reader::Frame frame;
    ASSERT_TRUE (readsRedAfter (0, frame));
    EXPECT_TRUE (video->getCommands().isScreenSharing());

    // Neither output on screen: the mix is still drawn, and sent, for the other program.
    video->getRenderTree().setOutputVisible (1, false);
    const auto drawn = video->getCore().getNumFramesDrawn();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->getCore().getNumFramesDrawn() > drawn + 2; }, 60000));
    EXPECT_TRUE (readsRedAfter (frame.frames + 1, frame));

    // The renderer started again, as for a new skin's outputs: sharing resumes unasked.
    video->stop();
    EXPECT_FALSE (shared_frame_reader::exists (objectName)) << "a stopped renderer shares nothing";
    video->start();
    EXPECT_TRUE (readsRedAfter (0, frame));

    share (false);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! shared_frame_reader::exists (objectName); }, 60000));
    EXPECT_FALSE (video->getCommands().isScreenSharing());

    // Switched while the renderer is stopped, as the saved setting does at start-up: the
    // renderer follows the switch as it starts, on and then off.
    video->stop();
    share (true);
    video->start();
    EXPECT_TRUE (readsRedAfter (0, frame));
    video->stop();
    share (false);
    video->start();
    const auto restarted = video->getCore().getNumPacedPasses();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->isReady() && video->getCore().getNumPacedPasses() > restarted + 5; }, 60000));
    EXPECT_FALSE (shared_frame_reader::exists (objectName)) << "shared after it was switched off";

    share (true);
    EXPECT_TRUE (readsRedAfter (0, frame));
    video.reset();
    EXPECT_FALSE (shared_frame_reader::exists (objectName)) << "the shared picture went with the renderer";
}

TEST_F (OutputSharingTest, ASenderThatCannotBeMadeIsToldOnceTurnsTheSwitchOffAndWorksWhenTriedAgain)
{
    // A folder where the object would be makes its creation fail, whoever runs the test.
    blocker = juce::File ("/dev/shm").getChildFile (objectName.substring (1));
    if (! blocker.createDirectory())
        GTEST_SKIP() << "no /dev/shm here";
    auto& notices = notices::UserNotices::getInstance();
    notices.clear();
    const auto failures = [&notices] {
        const auto kept = notices.getKept();
        return std::count_if (kept.begin(), kept.end(), [] (const notices::UserNotice& n) { return n.title == "Error: Output sharing failled"; });
    };

    share (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return failures() > 0 && ! video->getCommands().isScreenSharing(); }, 60000));
    // Frames go on being drawn; none tries the sender again.
    const auto drawn = video->getCore().getNumFramesDrawn();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->getCore().getNumFramesDrawn() > drawn + 5; }, 60000));
    test_support::runPostedMessages();
    EXPECT_EQ (1, failures());

    blocker.deleteRecursively();
    share (true);
    shared_frame_reader::Frame frame;
    EXPECT_TRUE (readsRedAfter (0, frame));
    EXPECT_EQ (1, failures());
}

} // namespace video_test::session_video_test
