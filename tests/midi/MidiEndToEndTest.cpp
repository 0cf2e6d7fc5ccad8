#include "control/ControlCenter.h"
#include "midi/device/JackMidiDevices.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/output/MidiSequence.h"
#include "midi/controllers/MidiControllerList.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/midi/GridPad.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/midi/Pads.h"
#include "tests/midi/StateFeedback.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_end_to_end_test
{

using juce::MidiMessage;
using midi::MidiEvent;

/** Another program on a private JACK server plays a controller; the program's MIDI inputs find it
    and a controller mapping drives the pads from its notes and lights its lamps. */
class MidiEndToEndTest : public ::testing::Test
{
protected:
    /** A message crosses two JACK clients and a delivery thread before the message loop sees it:
        seconds, on a loaded machine under a sanitizer. */
    static bool arrives (const std::function<bool()>& condition) { return test_support::runMessageLoopUntil (condition, 60000); }

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        ASSERT_TRUE (devices.isConnected());
        ASSERT_TRUE (peer.isOpen());

        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
        inputs.setAutoOpen (true);
        ASSERT_TRUE (inputs.getOpenNames().contains (peer.getOutputPortName()));
    }

    void TearDown() override { centre.removeListener (&feedback); }

    bool map (const control::ControlAddress& target, const MidiEvent& event, const juce::String& preset, bool mirrored = false)
    {
        control::EventMapping entry;
        entry.addCommand (control::ControlCommand (target));
        entry.addEvent (new MidiEvent (event));
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (preset));

        if (mirrored)
            settings.setAutoMirrorMidiOut (true);

        return controller->getEventMappingSet().addMapping (entry, settings, -1);
    }

    /** Whether the graph the server runs carries the peer's notes to a port of ours. The port's
        connection is made as the controller's input is named but carried from a later cycle on: a
        note sent before could go through the graph without it, and nobody would hear it. */
    bool routed() const { return arrives ([this] { return peer.isOutputConnected(); }); }

    /** Binds the controller's input to the peer's output; true once the peer's notes reach it. */
    bool attachInput()
    {
        controller->getInputDeviceNamePin().set (peer.getOutputPortName());
        return controller->isPlugged() && routed();
    }

    /** Binds the controller to the peer's ports, both ways, its feedback fed as the set-up feeds it;
        true once the peer's notes reach it. */
    bool plugIn()
    {
        centre.addListener (&feedback);
        controller->getInputDeviceNamePin().set (peer.getOutputPortName());
        controller->getOutputDeviceNamePin().set (inputs.getPairedOutputName (peer.getOutputPortName()));
        controller->getOutputEnablingPin().set (true);
        return routed();
    }

    /** The lamp messages the peer received, as "90 24 7F" texts. */
    juce::StringArray lamps() const
    {
        juce::StringArray texts;

        for (const auto& message : peer.getReceived())
            texts.add (juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toUpperCase());

        return texts;
    }

    /** The lamps as they changed: the output shows every lamp again now and then, which repeats
        the last message of each. */
    juce::StringArray lampChanges() const
    {
        juce::StringArray changes;

        for (const auto& lamp : lamps())
            if (changes.isEmpty() || changes[changes.size() - 1] != lamp)
                changes.add (lamp);

        return changes;
    }

    test_support::JackServer server;
    midi::JackMidiDevices devices { "calderwave", server.getName() };
    midi_test::JackMidiPeer peer { server.getName(), "controller" };
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    midi_test::Pads pads;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    core::Ref<midi::MidiControllerMapping> controller { new midi::MidiControllerMapping (centre, inputs) };
    midi_test::StateFeedback feedback { *controller };
};

TEST_F (MidiEndToEndTest, APadPlayedFromTheControllerLightsItsLamp)
{
    ASSERT_TRUE (map (pads.play, MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)), "Toggler Button", true));
    ASSERT_TRUE (plugIn());
    ASSERT_TRUE (controller->isOutputOpen());
    // Opened, the output shows the pad as it stands before anything is played.
    ASSERT_TRUE (arrives ([&] { return lamps().contains ("90 24 00"); }));

    peer.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    peer.send (MidiMessage::noteOff (1, 36, (std::uint8_t) 0));
    ASSERT_TRUE (arrives ([&] { return lamps().contains ("90 24 7F"); }));
    EXPECT_TRUE (pads.playing);

    peer.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return lampChanges().size() >= 3; }));
    EXPECT_FALSE (pads.playing);
    EXPECT_EQ (lampChanges().joinIntoString (", "), "90 24 00, 90 24 7F, 90 24 00");
}

// A controller that lost a message, or was reset by hand, catches up without waiting for the
// control to change; switched off, it hears its shut-down sequence before its port closes.
TEST_F (MidiEndToEndTest, TheLampsAreShownAgainWhileTheOutputIsOpenAndItClosesWhenSwitchedOff)
{
    ASSERT_TRUE (map (pads.play, MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)), "Toggler Button", true));
    midi::MidiSequence allOff;
    allOff.addEvent ({ MidiEvent (MidiMessage::allNotesOff (1)), false }, 0);
    controller->getOutputMappingSet().setDeviceEvent ("Shutdown", allOff);
    ASSERT_TRUE (plugIn());
    ASSERT_TRUE (controller->isOutputOpen());
    ASSERT_TRUE (arrives ([&] { return lamps().contains ("90 24 00"); }));

    // Nothing changes, yet the lamp comes again: after a second, then every five.
    ASSERT_TRUE (arrives ([&] { return lamps().size() >= 2; }));
    const auto refreshedAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (arrives ([&] { return lamps().size() >= 3; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - refreshedAt, 2500.0) << "the next refresh waits five seconds";
    EXPECT_EQ (lamps().joinIntoString (", "), "90 24 00, 90 24 00, 90 24 00");
    EXPECT_TRUE (peer.isInputConnected());

    controller->getOutputEnablingPin().set (false);
    ASSERT_TRUE (arrives ([&] { return ! peer.isInputConnected(); }));
    EXPECT_FALSE (controller->isOutputOpen());
    EXPECT_EQ (lamps()[lamps().size() - 1], "B0 7B 00") << "the shut-down sequence went out before the port closed: " << lamps().joinIntoString (", ");

    // Switched on again, the port opens anew and shows the lamp as it stands.
    const auto before = lamps().size();
    controller->getOutputEnablingPin().set (true);
    ASSERT_TRUE (arrives ([&] { return peer.isInputConnected() && lamps().size() > before && lamps()[lamps().size() - 1] == "90 24 00"; }));
}

TEST_F (MidiEndToEndTest, ANoteFromAnotherProgramPlaysAndStopsAPad)
{
    ASSERT_TRUE (map (pads.play, MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)), "Holder Button"));
    ASSERT_TRUE (attachInput());

    peer.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return pads.playing; }));
    peer.send (MidiMessage::noteOff (1, 36, (std::uint8_t) 0));
    ASSERT_TRUE (arrives ([&] { return ! pads.playing; }));
    // Another note on another channel is not the mapped one: the marker after it proves it passed.
    peer.send (MidiMessage::noteOn (2, 36, (std::uint8_t) 100));
    peer.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return pads.playing; }));
    EXPECT_EQ (pads.take(), "play on, play off, play on");
}

TEST_F (MidiEndToEndTest, FourteenBitPairsFollowTheMappingsTable)
{
    controller->getInputDeviceNamePin().set (peer.getOutputPortName());
    controller->getEventMappingSet().addFourteenBitPair (1, 10, 20, false);
    controller->getHiResPin().set (true);
    const auto device = inputs.getInput (peer.getOutputPortName());
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isFourteenBit());
    EXPECT_EQ (device->makeEvent (MidiMessage::controllerEvent (1, 20, 1)).getResolution(), MidiEvent::paired);
    EXPECT_EQ (device->makeEvent (MidiMessage::controllerEvent (1, 39, 1)).getResolution(), MidiEvent::plain);
}

TEST_F (MidiEndToEndTest, DisablingTheInputDropsItsEvents)
{
    ASSERT_TRUE (map (pads.fire, MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)), "Trigger Button"));
    ASSERT_TRUE (map (pads.loop, MidiEvent (MidiMessage::noteOn (1, 37, (std::uint8_t) 1)), "Holder Button"));
    ASSERT_TRUE (attachInput());
    controller->getEnablingInputPin().set (false);
    peer.send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    // The disabled input's port is closed: once played, the note has gone nowhere, though the
    // graph may still have carried it to the port.
    ASSERT_TRUE (arrives ([&] { return ! peer.hasPending(); }));
    // Switched on again, the input opens a new port; the closed one's connection leaves the graph
    // first, or it would pass for the new one's.
    ASSERT_TRUE (arrives ([&] { return ! peer.isOutputConnected(); }));
    controller->getEnablingInputPin().set (true);
    ASSERT_TRUE (routed());
    peer.send (MidiMessage::noteOn (1, 37, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return pads.looping; }));
    EXPECT_EQ (pads.take(), "loop on");
}

// The built-in Launchpad document attached to the device's mapping: its top-left pad plays the
// grid's first pad, whose published state lights the pad green.
TEST_F (MidiEndToEndTest, ABuiltInControllerDocumentPlaysAPadAndLightsIt)
{
    if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
    {
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (*registry, id);
    }

    midi_test::GridPad pad (1, 1);
    control_test::HandMadeAliases aliases;
    centre.addControllable (pad);
    pads.setNextControllable (&pad);
    pad.addAliases (aliases);
    centre.setAliasTranslator (&aliases);
    midi::createMidiControllerList (midi::getBuiltInMidiControllers(), false);
    controller->setController (midi::midiControllerList->findByDeviceName ("Launchpad MK2 MIDI 1"));
    ASSERT_TRUE (plugIn());

    peer.send (MidiMessage::noteOn (1, 81, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return lamps().contains ("90 51 15"); }));
    EXPECT_TRUE (pad.playing);
    peer.send (MidiMessage::noteOn (1, 81, (std::uint8_t) 0));
    // The lamp showed the stopped colour already when the document was attached: the one that
    // counts comes after the playing one.
    ASSERT_TRUE (arrives ([&] {
        const auto shown = lamps();
        const auto lit = shown.indexOf ("90 51 15");
        return lit >= 0 && shown.indexOf ("90 51 0D", false, lit + 1) > lit;
    }));
    EXPECT_FALSE (pad.playing);

    centre.removeListener (&feedback);
    controller->setController ({});
    midi::deleteMidiControllerList();
    centre.setAliasTranslator (nullptr);
    pads.setNextControllable (nullptr);
}

} // namespace midi_end_to_end_test
