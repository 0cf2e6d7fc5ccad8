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
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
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
    // The mixes may still be compiling between passes, as on a first start: a press shows all the same.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return video->getCore().getNumFramesDrawn() > 70; }, 60000));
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
