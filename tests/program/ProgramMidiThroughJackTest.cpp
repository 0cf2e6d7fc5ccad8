// A controller that reaches the program only through JACK, as a performer who plays on the JACK
// audio device meets it: the program's own MIDI devices list its port, the built-in document for
// it is found and mapped, its press plays a pad of the session, and the pad's lamp goes back to
// the same port of the controller.
#include "midi/controllers/MidiControllerList.h"
#include "midi/input/MidiInputs.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/setup/MidiSetup.h"
#include "program/marlowfen/ControllerServices.h"
#include "program/marlowfen/MarlowfenProgramer.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/RemoteControlSettingsProvider.h"
#include "services/settings/SettingsManager.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/program/ProgramSessionFixture.h"
#include "tests/support/JackServer.h"
#include "tests/support/ScopedEnvironment.h"

namespace program_midi_through_jack_test
{

using juce::MidiMessage;

class ProgramMidiThroughJack : public program_session::ProgramSessionFixture
{
protected:
    ProgramMidiThroughJack()
    {
        manager.addProvider (remoteControl);
        manager.addProvider (productSettings);

        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }
    }

    ~ProgramMidiThroughJack() override
    {
        services.reset();
        test_support::runPostedMessages();
    }

    /** Whether the controller's input port received the bytes (as spaced hex) by the deadline. */
    static bool lampShows (midi_test::JackMidiPeer& controller, const juce::String& hex)
    {
        return test_support::runMessageLoopUntil ([&] {
            for (const auto& message : controller.getReceived())
                if (juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toUpperCase() == hex)
                    return true;
            return false;
        }, 30000);
    }

    test_support::ScopedEnvironment noSystemBus { "DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/calderwave-test-bus" };
    test_support::ScopedEnvironment quietAvahi { "AVAHI_COMPAT_NOWARN", "1" };
    // The default server that the program joins; it outlives the program's client.
    test_support::JackServer server;
    settings::SettingsManager manager;
    marlowfen_program::RemoteControlSettingsProvider remoteControl;
    marlowfen_engine::MarlowfenSettingsProvider productSettings { 0, juce::File() };
    std::unique_ptr<marlowfen_program::ControllerServices> services;
};

TEST_F (ProgramMidiThroughJack, AControllerOnJackIsFoundMappedPlaysAPadAndGetsItsLamps)
{
    ASSERT_TRUE (server.isRunning());
    midi_test::JackMidiPeer controller { server.getName(), "launchpad", "Launchpad MK2 MIDI 1", "Launchpad MK2 MIDI 1 in" };
    ASSERT_TRUE (controller.isOpen());

    startSession();
    services = std::make_unique<marlowfen_program::ControllerServices> (manager, centre, &aliases,
                                                                        marlowfen_program::MarlowfenProgramer::makeMidiDevices ("calderwave"));
    auto& setup = services->getMidiSetup();
    const auto device = controller.getOutputPortName();
    services->getMidiInputs().scan();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto mapping = setup.getMappingOfDevice (device);
        return mapping != nullptr && mapping->isPlugged();
    }, 30000)) << "the program does not list " << device;

    const auto mapping = setup.getMappingOfDevice (device);
    ASSERT_NE (mapping->getController(), nullptr) << "no built-in document found for " << device;
    EXPECT_EQ (mapping->getController(), midi::midiControllerList->findByDeviceName ("Launchpad MK2 MIDI 1"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return controller.isInputConnected(); }, 30000))
        << "the lamps go to " << mapping->getOutputDeviceNamePin().get();
    // The connections take effect from a later cycle.
    ASSERT_TRUE (controller.waitForCycles (4));

    // The top-left pad of the document plays the grid's first pad.
    auto& pad = *session->getPad (0, 0);
    pad.setSourceReady (true);
    pad.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
    const auto before = pad.getRequestedPlayState();
    controller.send (MidiMessage::noteOn (1, 81, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.getRequestedPlayState() != before; }, 30000))
        << "the press did not reach the pad";
    // No sound card runs here: the pad starts as its processor would tell it.
    pad.setPlayingFlag (true);
    pad.notifyPlayState();
    EXPECT_TRUE (lampShows (controller, "90 51 15")) << "no playing lamp";
}

} // namespace program_midi_through_jack_test
