#include "engine/audio/PendrelAudioIO.h"
#include "fx/fx/LimiterKernel.h"
#include "midi/device/JackMidiDevices.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/ClockStamps.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/midi/StateFeedback.h"
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <algorithm>
#include <cmath>

namespace midi_pad_through_jack_test
{

using juce::MidiMessage;
using midi::MidiEvent;

using MidiPadThroughJack = session_tests::EngineSessionFixture;

/** The captured frames at which a pad started on a bar line would first be heard: every bar line
    the clock crossed in a block, taken to the server's frame of its sample, then past the output
    limiter's look-ahead and the start ramp's silent first sample. */
std::vector<int> framesHeardFromBars (const session_tests::ClockStamps& stamps, const test_support::JackCapture& capture,
                                      double samplesPerUnit, int blockSize)
{
    constexpr double unitsPerBar = 2000.0;   // four beats of 500 clock units at 120 BPM
    std::vector<int> frames;

    for (size_t i = 0; i < stamps.size(); ++i)
    {
        const auto& stamp = stamps[i];
        const auto toBar = std::fmod (unitsPerBar - std::fmod (stamp.clockUnits, unitsPerBar), unitsPerBar);
        const auto offset = std::llround (toBar * samplesPerUnit);

        if (offset < blockSize)
            if (const auto frame = capture.indexOfFrameTime ((std::uint32_t) (stamp.frameTime + offset + fx::LimiterKernel::latency + 1)); frame >= 0)
                frames.push_back (frame);
    }

    return frames;
}

// A controller on a private JACK server plays a pad of a session that plays on the same server: its
// note starts the pad on the next bar, another client hears it, and the controller's pad lights up
// once the pad plays.
TEST_F (MidiPadThroughJack, AMidiNoteStartsAPadHeardThroughJackAndLightsItsLamp)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    midi::JackMidiDevices devices { "calderwave", server.getName() };
    midi_test::JackMidiPeer controllerPorts { server.getName(), "controller" };
    ASSERT_TRUE (devices.isConnected() && controllerPorts.isOpen());
    midi::MidiInputs inputs { devices };
    inputs.setAutoOpen (true);

    auto& pad = makeSessionWithARampOn (2, 5);
    auto& s = *session;
    auto* root = s.getAudioProcessor();
    loopOnTheBarWithTheClockRunning (pad);

    // The controller's pad 36 toggles "Play" of column 3, row 6, and mirrors it on its lamp.
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    std::uint64_t id = 1;
    midi::addBuiltInMidiPresets (presets, id);
    core::Ref<midi::MidiControllerMapping> controller (new midi::MidiControllerMapping (centre, inputs));
    control::ControlCommand play;
    ASSERT_TRUE (play.parse ("@ctl[0x8][0x6][][0x21] .= SetLogic(true)"));
    control::EventMapping entry;
    entry.addCommand (control::ControlCommand (play.getAddress()));
    entry.addEvent (new MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)));
    mapping::PresetSettings settings;
    settings.setPreset (presets.findByName ("Toggler Button"));
    settings.setAutoMirrorMidiOut (true);
    ASSERT_TRUE (controller->getEventMappingSet().addMapping (entry, settings, -1));
    ASSERT_TRUE (inputs.getOpenNames().contains (controllerPorts.getOutputPortName()));
    midi_test::StateFeedback feedback (*controller);
    centre.addListener (&feedback);
    controller->getInputDeviceNamePin().set (controllerPorts.getOutputPortName());
    controller->getOutputDeviceNamePin().set (inputs.getPairedOutputName (controllerPorts.getOutputPortName()));
    controller->getOutputEnablingPin().set (true);

    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String& text) { ADD_FAILURE() << text; });
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
    ASSERT_NE (io.getCurrentDevice(), nullptr);
    test_support::JackCapture capture (server.getName(), 1, 6 * 48000);
    ASSERT_TRUE (capture.connect ("Calderwave:out_1", 0));
    s.startAudio();
    session_tests::ClockStamps stamps (s.getAudioIO(), capture, root->getMasterClock());
    io.setCallback (&stamps);
    // Press in the first beat of a bar (120 BPM: 500 clock units a beat), for a start on the next bar.
    // Preparing the pads holds the device silent for long under a sanitizer: the clock may start late.
    // A device that stops and starts again stops the clock, which a playing pad would start again
    // but nothing plays yet: JACK tells of a connection late on a loaded machine, and JUCE then
    // restarts the device once it sees its ports connected.
    auto& clock = root->getMasterClock();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        if (! clock.isRunning())
            clock.start();
        return clock.getSampleCount() > 4096 && std::fmod (clock.getPositionUnits(), 2000.0) < 500.0;
    }, 180000)) << "clock at " << clock.getSampleCount() << " samples, " << clock.getPositionUnits() << " units";
    capture.start();

    controllerPorts.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    controllerPorts.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 0));
    // The press waits for the bar: the pad is pending first, then plays.
    auto waitedForTheBar = false;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        waitedForTheBar = waitedForTheBar || pad.isQuantizePending();
        return pad.isPlaying();
    }, 60000));
    EXPECT_TRUE (waitedForTheBar);

    juce::StringArray lamps;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        for (const auto& message : controllerPorts.getReceived())
            lamps.addIfNotAlreadyThere (juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toUpperCase());
        return lamps.contains ("90 24 7F");
    }, 60000)) << lamps.joinIntoString (", ");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return capture.getNumFramesCaptured() >= 5 * 48000; }, 180000));
    centre.removeListener (&feedback);
    io.setCallback (nullptr);
    s.stopAudio();
    centre.setFirstCommandTarget (nullptr);

    const auto captured = capture.getChannel (0);
    const auto firstSound = pad_tests::firstSoundAt (captured);
    ASSERT_GE (firstSound, 0) << "the pad is heard";
    // A cycle the server ran late on a loaded machine can move what the capture saw by a block; a
    // start off the bar would be a beat (24000 frames) or more away.
    const auto onBars = framesHeardFromBars (stamps, capture, server.getSampleRate() / 1000.0, server.getBlockSize());
    const auto nearest = std::min_element (onBars.begin(), onBars.end(), [&] (int a, int b) { return std::abs (a - firstSound) < std::abs (b - firstSound); });
    ASSERT_NE (nearest, onBars.end()) << "the clock crossed no bar line";
    EXPECT_LE (std::abs (*nearest - firstSound), server.getBlockSize())
        << "the first sound, at frame " << firstSound << ", falls on the bar line heard at frame " << *nearest;
    EXPECT_GT (std::abs (captured[(size_t) firstSound + 2000]), 0.05f) << "the pad keeps playing";
}

} // namespace midi_pad_through_jack_test
