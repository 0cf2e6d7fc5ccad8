/*
 * Drives a session from a test in a fixed order: build it, give a pad its clip and media, press
 * play, then render until the pad's state changes. The test supplies the audio blocks itself, in
 * renderUntil. The steps share the rate, block and beat constants of pad_tests, so preparation,
 * clip length and rendered buffers agree.
 */
#include "tests/video/VideoSessionPads.h"

#include "control/Modifiers.h"
#include "engine/pads/PadAudioProcessor.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/MessageLoop.h"

namespace video_tests
{

std::unique_ptr<marlowfen_engine::Session> makeRunningVideoSession (control::ControlCenter& centre)
{
    marlowfen_engine::Session::Options options;
    *options.features.findFlag ("Calderwave") = true;
    // A pad made through this factory gets a PadAudioProcessor whatever flag is passed in;
    // giveLoopAndMedia relies on that for its unchecked cast.
    options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
        return new marlowfen_engine::PadAudioProcessor (name, false);
    };
    options.isShiftHeld = [] { return false; };
    auto session = std::make_unique<marlowfen_engine::Session> (nullptr, std::move (options));
    centre.setFirstCommandTarget (session.get());
    auto* root = session->getAudioProcessor();
    root->prepareToPlay (pad_tests::rate, pad_tests::block);
    root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
    root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
    root->setMasterVolume (1.0f);
    session->setClockStopped (false);
    root->getMasterClock().start (0.0);
    return session;
}

marlowfen_engine::Pad& giveLoopAndMedia (marlowfen_engine::Session& session, marlowfen_engine_video::Video& video,
                                         int column, int row, const juce::String& mediaPath)
{
    auto& pad = *session.getPad (column, row);
    auto& processor = *static_cast<marlowfen_engine::PadAudioProcessor*> (pad.getAudioProcessor());
    // The clip is 8 * beatSamples long and declared as 8 beats, so the two figures must change
    // together.
    processor.setSource (pad_tests::makeRampClip (8 * pad_tests::beatSamples), 120.0, 8);
    pad.setSourceReady (true);
    pad.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
    pad.setMediaPath (mediaPath);
    pad.setQuantizeValue (1.0);
    // Told last, so that the path is already on the pad when the controller hears of the change.
    video.mediaChanged (&pad);
    return pad;
}

bool pressPlay (control::ControlCenter& centre, marlowfen_engine::Pad& pad)
{
    const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) pad.getFamilyIndex()),
                                           control::DeviceIndex ((std::uint32_t) pad.getDeviceIndex()),
                                           control::ControlIndex ((std::uint32_t) marlowfen_engine::Pad::playCommand));

    // True is the press and false the release; if the press is refused, the release is not sent.
    for (const char* text : { "SetLogic(true)", "SetLogic(false)" })
    {
        control::ControlAction action;

        if (! action.parse (text) || ! centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers()))
            return false;
    }

    return true;
}

bool renderUntil (marlowfen_engine::Session& session, marlowfen_engine::Pad& pad, bool playing)
{
    juce::AudioBuffer<float> buffer (2, pad_tests::block);
    juce::MidiBuffer midi;
    // Each check renders one block before it reads the pad, so audio advances while the message
    // loop can still deliver the state change.
    return test_support::runMessageLoopUntil ([&] {
        session.getAudioProcessor()->processBlock (buffer, midi);
        return pad.isPlaying() == playing;
    }, 60000);
}

} // namespace video_tests
