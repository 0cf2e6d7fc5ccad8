#include "midi/device/JackMidiDevices.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <mutex>

namespace jack_midi_devices_test
{

using juce::MidiMessage;

struct Collected : juce::MidiInputCallback
{
    mutable std::mutex lock;
    std::vector<MidiMessage> messages;

    void handleIncomingMidiMessage (juce::MidiInput*, const MidiMessage& message) override
    {
        const std::scoped_lock scoped (lock);
        messages.push_back (message);
    }

    size_t count() const
    {
        const std::scoped_lock scoped (lock);
        return messages.size();
    }
};

class JackMidiDevicesTest : public ::testing::Test
{
protected:
    test_support::JackServer server;
    std::unique_ptr<midi::JackMidiDevices> devices;
    std::unique_ptr<midi_test::JackMidiPeer> peer;

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        devices = std::make_unique<midi::JackMidiDevices> ("calderwave", server.getName());
        peer = std::make_unique<midi_test::JackMidiPeer> (server.getName(), "controller");
        ASSERT_TRUE (devices->isConnected());
        ASSERT_TRUE (peer->isOpen());
    }
};

TEST_F (JackMidiDevicesTest, OtherClientsPortsAreTheDevicesPairedByClient)
{
    const auto inputs = devices->getInputs();
    const auto outputs = devices->getOutputs();
    ASSERT_EQ (inputs.size(), 1u);
    ASSERT_EQ (outputs.size(), 1u);
    EXPECT_EQ (inputs[0].name, peer->getOutputPortName());
    EXPECT_EQ (outputs[0].name, peer->getInputPortName());
    EXPECT_EQ (devices->getPairedOutputName (inputs[0].name), peer->getInputPortName());
}

TEST_F (JackMidiDevicesTest, MessagesArriveStampedOnTheSharedClockAndOnlyWhileStarted)
{
    Collected collected;
    auto port = devices->openInput (peer->getOutputPortName(), collected);
    ASSERT_NE (port, nullptr);

    port->start();
    ASSERT_TRUE (peer->waitForCycles (2));
    const auto before = midi::MidiDeviceLayer::now();
    // Malformed bytes from the peer never become messages; the well-formed one behind them does.
    peer->sendBytes ({ 0x90, 60 });
    peer->sendBytes ({ 0x90, 0xc0, 0x7f });
    peer->sendBytes ({ 0x3c });
    peer->send (MidiMessage::noteOn (2, 60, (std::uint8_t) 100));
    // A loaded machine under a sanitizer may starve the dummy server's cycles for seconds.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return collected.count() >= 1; }, 30000));
    const auto arrived = midi::MidiDeviceLayer::now();

    port->stop();
    peer->send (MidiMessage::noteOn (3, 61, (std::uint8_t) 100));
    // A marker: a second input started later receives it, so the first one had its chance too.
    Collected marker;
    auto second = devices->openInput (peer->getOutputPortName(), marker);
    ASSERT_NE (second, nullptr);
    second->start();
    ASSERT_TRUE (peer->waitForCycles (2));
    peer->send (MidiMessage::noteOn (4, 62, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return marker.count() >= 1; }, 30000));

    const std::scoped_lock scoped (collected.lock);
    ASSERT_EQ (collected.messages.size(), 1u);
    EXPECT_TRUE (collected.messages[0].isNoteOn());
    EXPECT_EQ (collected.messages[0].getChannel(), 2);
    // Stamped by the cycle that read it, which a starved server may run long after the send: on the
    // shared clock, the stamp lies between the send and the arrival, within a second either way.
    EXPECT_GT (collected.messages[0].getTimeStamp(), before - 1.0);
    EXPECT_LT (collected.messages[0].getTimeStamp(), arrived + 1.0);
}

// The server carries a new port's connection from a later cycle on. What is sent the moment the
// port opens (a controller's start-up sequence, its lamps) waits for it rather than go nowhere;
// the port opens again and again, each time sending at once, to meet the cycles that ran
// without the connection on a loaded machine.
TEST_F (JackMidiDevicesTest, OutputsReachThePeerFromTheirFirstMessage)
{
    for (int opening = 0; opening < 8; ++opening)
    {
        const auto before = peer->getReceived().size();
        auto output = devices->openOutput (peer->getInputPortName());
        ASSERT_NE (output, nullptr);
        output->sendMessageNow (MidiMessage::noteOn (1, 36, (std::uint8_t) 5));
        output->sendMessageNow (MidiMessage::controllerEvent (16, 7, 127));
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return peer->getReceived().size() >= before + 2; }, 30000))
            << "opening " << opening;

        const auto received = peer->getReceived();
        EXPECT_TRUE (received[before].isNoteOn());
        EXPECT_EQ (received[before].getNoteNumber(), 36);
        EXPECT_EQ (received[before + 1].getControllerValue(), 127);
    }

    EXPECT_EQ (devices->openOutput ("nobody:in"), nullptr);
}

TEST (JackMidiDevices, WithoutServerThereAreNoDevices)
{
    midi::JackMidiDevices devices ("calderwave", "no-such-server-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    EXPECT_FALSE (devices.isConnected());
    EXPECT_TRUE (devices.getInputs().empty());
    EXPECT_EQ (devices.openOutput ("a:b"), nullptr);
}

} // namespace jack_midi_devices_test
