// A looping pad of the default pack played from the two roads that send a switch's 0: a remote app's
// toggle over the program's OSC server, which shows a state and means "off" by it, and a controller's
// button, whose 0 is a release that a looping pad ignores.
#include "engine/tempo/osc/Osc.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/input/MidiInputs.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/setup/MidiSetup.h"
#include "program/marlowfen/ControllerServices.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/RemoteControlSettingsProvider.h"
#include "services/settings/SettingsManager.h"
#include "tests/engine/osc/OscTestRig.h"
#include "tests/program/DefaultPackSession.h"
#include "tests/support/ScopedEnvironment.h"

namespace remote_pad_toggle_test
{

using Ids = marlowfen_program::RemoteControlSettingsProvider;
using settings::PropertyValue;
using marlowfen_engine::PadAudioProcessor;
using default_pack_session::block;
using default_pack_session::Take;

/** The first pad of the first column, as both the controller's document and the remote app name it. */
constexpr const char* padPlayAlias = "fam(PadColumn1)[0x1].Play";
constexpr int padNote = 0x51;
constexpr const char* controllerName = "Launchpad MK2 MIDI 1";
/** Generous: a stop waits for the pack's grid point, several seconds of rendered sound. */
constexpr int deadlineMs = 120000;
/** Rendered between two turns of the message loop: faster than real time, yet a few at a time. */
constexpr int blocksBetweenLooks = 16;

class RemotePadToggle : public default_pack_session::DefaultPackSession
{
protected:
    void SetUp() override
    {
        DefaultPackSession::SetUp();

        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }

        manager.addProvider (remoteControl);
        manager.addProvider (productSettings);
        auto fake = std::make_unique<midi::FakeMidiDevices>();
        devices = fake.get();
        services = std::make_unique<marlowfen_program::ControllerServices> (manager, centre, &aliases, std::move (fake));

        serverPort = osc_test::findFreePort();
        manager.setValue (Ids::allowedSenders, PropertyValue (juce::String ("127.0.0.1")));
        manager.setValue (Ids::udpPort, PropertyValue (serverPort));
        manager.setValue (Ids::tcpPort, PropertyValue (osc_test::findFreePort()));
        manager.setValue (Ids::enabled, PropertyValue (true));
        ASSERT_TRUE (test_support::runMessageLoopUntil ([] {
            auto* server = osc::Server::getInstanceWithoutCreating();
            return server != nullptr && server->isStarted();
        }, deadlineMs));
        ASSERT_TRUE (osc::Server::getInstance()->addClient ("127.0.0.1", app.getPort(), "app", osc_test::udpType));

        controller = devices->plugInput (controllerName, "hw-launchpad");
        services->getMidiInputs().scan();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
            const auto mapping = services->getMidiSetup().getMappingOfDevice (controllerName);
            return mapping != nullptr && mapping->isPlugged() && devices->isInputOpen (controller);
        }, deadlineMs));

        pad = session->getPad (0, 0);
        ASSERT_TRUE (pad->getMediaPath().isNotEmpty()) << "the default pack leaves its first pad empty";
        pad->setPlayModeId (PadAudioProcessor::loopMode);
    }

    void TearDown() override
    {
        services.reset();
        osc::Server::deleteInstance();
        test_support::runPostedMessages();
        DefaultPackSession::TearDown();
    }

    /** Renders a few blocks at a time, delivering messages between them, until the condition holds. */
    bool renderUntil (const std::function<bool()>& condition)
    {
        Take ignored;
        return test_support::runMessageLoopUntil ([&] {
            for (int i = 0; i < blocksBetweenLooks && ! condition(); ++i)
            {
                ignored.clear();
                render (block, ignored);
            }

            return condition();
        }, deadlineMs);
    }

    /** Renders the beats on the session's clock, enough to pass any grid point a request waits for. */
    void renderBeats (double beats)
    {
        auto* clock = session->getBeatClock();
        const auto end = clock->getBeatsElapsed() + beats;
        ASSERT_TRUE (renderUntil ([&] { return clock->getBeatsElapsed() >= end; }));
    }

    void pressButton (bool down)
    {
        ASSERT_TRUE (devices->send (controller, juce::MidiMessage::noteOn (1, padNote, (std::uint8_t) (down ? 127 : 0))));
        ASSERT_TRUE (renderUntil ([&] { return pad->isPressed() == down; })) << "the button did not reach the pad";
    }

    void sendToggle (const osc::Argument& value) { app.send ({ juce::String ("/") + padPlayAlias, { value } }, serverPort); }

    bool isPlaying() const { return pad->isPlaying(); }

    test_support::ScopedEnvironment noSystemBus { "DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/calderwave-test-bus" };
    test_support::ScopedEnvironment quietAvahi { "AVAHI_COMPAT_NOWARN", "1" };
    settings::SettingsManager manager;
    Ids remoteControl;
    marlowfen_engine::MarlowfenSettingsProvider productSettings { 0, juce::File() };
    midi::FakeMidiDevices* devices = nullptr;
    std::unique_ptr<marlowfen_program::ControllerServices> services;
    osc_test::UdpRemoteApp app;
    int serverPort = 0;
    juce::String controller;
    marlowfen_engine::Pad* pad = nullptr;
};

TEST_F (RemotePadToggle, AButtonsReleaseLeavesALoopPlayingAndItsNextPressStopsIt)
{
    pressButton (true);
    ASSERT_TRUE (renderUntil ([&] { return isPlaying(); })) << "the press did not start the loop";
    pressButton (false);
    renderBeats (8.0);
    EXPECT_TRUE (isPlaying()) << "a release stopped the loop";

    pressButton (true);
    pressButton (false);
    EXPECT_TRUE (renderUntil ([&] { return ! isPlaying(); })) << "the second press did not stop the loop";
}

TEST_F (RemotePadToggle, ARemoteTogglesZeroStopsTheLoopAndRepeatedValuesChangeNothing)
{
    struct Sent
    {
        const char* what;
        osc::Argument on, off;
    };

    const Sent cases[] = {
        { "floats", osc::Argument::float32 (1.0f), osc::Argument::float32 (0.0f) },
        { "integers", osc::Argument::int32 (1), osc::Argument::int32 (0) },
    };

    for (const auto& sent : cases)
    {
        SCOPED_TRACE (sent.what);
        sendToggle (sent.on);
        ASSERT_TRUE (renderUntil ([&] { return isPlaying(); })) << "on did not start the loop";

        // A toggle sends its state again when touched again: the same state, not a second press.
        sendToggle (sent.on);
        renderBeats (8.0);
        EXPECT_TRUE (isPlaying()) << "a repeated on stopped the loop";

        // Switched off and on again before the grid point, it plays on.
        sendToggle (sent.off);
        ASSERT_TRUE (renderUntil ([&] { return pad->isQuantizePending(); })) << "off asked for no stop";
        sendToggle (sent.on);
        ASSERT_TRUE (renderUntil ([&] { return ! pad->isQuantizePending(); }));
        renderBeats (8.0);
        EXPECT_TRUE (isPlaying()) << "the loop stopped though the toggle was on again";

        sendToggle (sent.off);
        ASSERT_TRUE (renderUntil ([&] { return ! isPlaying(); })) << "off left the loop playing";

        sendToggle (sent.off);
        renderBeats (8.0);
        EXPECT_FALSE (isPlaying()) << "a repeated off started the loop";
    }
}

} // namespace remote_pad_toggle_test
