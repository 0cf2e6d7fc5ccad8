/*
 * Runs MidiInputs against fake devices that can be plugged, unplugged and made to send. A scan,
 * called directly or by the timer, turns the device list into named inputs, and the names are
 * published through a pin that the tests watch while running the message loop. Adding a callback
 * opens the device behind a name and removing the last one closes it. The tests fix the rules for
 * duplicate names, required and excluded inputs, message filtering and delivery from other
 * threads.
 */
#include "midi/device/FakeMidiDevices.h"
#include "midi/input/MidiInputs.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace midi_inputs_test
{

using juce::MidiMessage;
using midi::MidiInputs;

// Collects what an input delivers. The mutex is needed because devices may call in from their own
// threads while the test reads the count.
struct Receiver : midi::MidiInCallback
{
    // By default the receiver asks not to get system messages; pass false to get them.
    explicit Receiver (bool system = true) : ignoresSystem (system) {}

    std::mutex lock;
    std::vector<MidiMessage> messages;
    const bool ignoresSystem;

    void handleIncomingEvent (const juce::String&, const midi::MidiEvent& event) override
    {
        const std::scoped_lock scoped (lock);
        messages.push_back (event.getMessage());
    }

    bool ignoresSystemMessages() const override { return ignoresSystem; }

    size_t count()
    {
        const std::scoped_lock scoped (lock);
        return messages.size();
    }
};

class MidiInputsTest : public ::testing::Test
{
protected:
    // Declared before `inputs`, which refers to it, so it is built first and destroyed last.
    midi::FakeMidiDevices devices;
    MidiInputs inputs { devices };

    // Names are compared as a list, so their order counts too. The message loop has to run here,
    // because a change is not expected in the pin right after a scan.
    bool published (const juce::StringArray& names)
    {
        return test_support::runMessageLoopUntil ([&] { return inputs.getMidiInputsPin().get() == names; });
    }
};

TEST_F (MidiInputsTest, PluggingAndUnpluggingAddsAndRemovesTheInputAndItsName)
{
    const auto pad = devices.plugInput ("Pad");
    inputs.setAutoOpen (true);
    EXPECT_TRUE (published ({ "Pad" }));

    const auto second = devices.plugInput ("Pad");
    inputs.scan();
    // The second device of the same name gets the number 2 in brackets, so each input keeps a name
    // of its own.
    EXPECT_TRUE (published ({ "Pad", "Pad (2)" }));
    ASSERT_NE (inputs.getInput ("Pad (2)"), nullptr);

    devices.unplug (pad);
    inputs.scan();
    // The second device now lists as "Pad": its input of that name stays, "Pad (2)" goes.
    EXPECT_TRUE (published ({ "Pad" }));
    devices.unplug (second);
    inputs.scan();
    EXPECT_TRUE (published ({}));
    EXPECT_EQ (inputs.getInput ("Pad"), nullptr);
}

// Devices of one name are numbered in list order: when the first goes, the second takes its name.
// The input that had opened the first must not pass for the second.
TEST_F (MidiInputsTest, AnInputFollowsItsDeviceNotItsName)
{
    const auto first = devices.plugInput ("Pad");
    const auto second = devices.plugInput ("Pad");
    inputs.setAutoOpen (true);
    Receiver receiver;
    // Adding the callback opens the device. From here on the input is tied to `first`, which is
    // what sets this test apart from the one above, where no device was opened.
    ASSERT_TRUE (inputs.addCallback ("Pad", &receiver));
    ASSERT_TRUE (devices.isInputOpen (first));

    devices.unplug (first);
    inputs.scan();
    // Both names go: "Pad" had opened the device that left, and "Pad (2)" is no longer listed
    // because the remaining device now lists as "Pad".
    EXPECT_TRUE (published ({}));
    EXPECT_FALSE (devices.isInputOpen (first));
    // Sending fails because nothing has opened the second device; the old receiver was not passed
    // on to it.
    EXPECT_FALSE (devices.send (second, MidiMessage::noteOn (1, 60, (std::uint8_t) 1)));

    // A further scan is what creates the new "Pad" for the second device. The receiver has to be
    // added again, as its registration went with the old input.
    inputs.scan();
    EXPECT_TRUE (published ({ "Pad" }));
    ASSERT_TRUE (inputs.addCallback ("Pad", &receiver));
    EXPECT_TRUE (devices.isInputOpen (second));
}

TEST_F (MidiInputsTest, TheTimerFindsANewDevice)
{
    inputs.setAutoOpen (true);
    devices.plugInput ("Keys");
    // No scan is called here, so the name can only appear through the timer, which runs while
    // `published` waits.
    EXPECT_TRUE (published ({ "Keys" }));
}

TEST_F (MidiInputsTest, WithoutAutoOpenOnlyRequiredInputsExistAndNothingIsDeleted)
{
    devices.plugInput ("Pad");
    // No device of this name is plugged in; a required input exists all the same.
    inputs.addRequiredInput ("VST MIDI");
    inputs.setAutoOpen (false);
    EXPECT_TRUE (published ({ "VST MIDI" }));

    inputs.setAutoOpen (true);
    // The required input stays in front, and the device's input is added behind it.
    EXPECT_TRUE (published ({ "VST MIDI", "Pad" }));
}

TEST_F (MidiInputsTest, RequiredNameKeepsItsNumberedDevice)
{
    devices.plugInput ("VST MIDI");
    devices.plugInput ("VST MIDI");
    inputs.addRequiredInput ("VST MIDI");
    inputs.setAutoOpen (true);
    EXPECT_TRUE (published ({ "VST MIDI", "VST MIDI (2)" }));
    // Removes the second of the two devices, the one behind "VST MIDI (2)".
    devices.unplug (devices.getInputs()[1].identifier);
    inputs.scan();
    // The input outlives its device, because its name without the number matches the required "VST
    // MIDI".
    EXPECT_NE (inputs.getInput ("VST MIDI (2)"), nullptr);
}

TEST_F (MidiInputsTest, ExcludedDevicesAreClosedAndNotReopened)
{
    devices.plugInput ("Pad");
    devices.plugInput ("Pad");
    devices.plugInput ("Keys");
    inputs.setAutoOpen (true);
    // Excluding the plain name also covers the numbered one: "Pad" and "Pad (2)" both go.
    inputs.excludeInput ("Pad");
    EXPECT_TRUE (published ({ "Keys" }));
}

TEST_F (MidiInputsTest, EventsReachTheirInputsReceiversOnly)
{
    const auto pad = devices.plugInput ("Pad");
    const auto keys = devices.plugInput ("Keys");
    inputs.setAutoOpen (true);
    Receiver plain, system (false), other;

    EXPECT_FALSE (inputs.addCallback ("Nothing", &plain));
    ASSERT_TRUE (inputs.addCallback ("Pad", &plain));
    // Adding the same receiver twice succeeds but has no double effect: `plain` counts one note
    // below, and a single removal is enough.
    ASSERT_TRUE (inputs.addCallback ("Pad", &plain));
    ASSERT_TRUE (inputs.addCallback ("Pad", &system));
    ASSERT_TRUE (inputs.addCallback ("Keys", &other));
    EXPECT_TRUE (devices.isInputOpen (pad));

    devices.send (pad, MidiMessage::noteOn (1, 60, (std::uint8_t) 1));
    // Active sensing (0xfe) reaches neither receiver, not even the one that accepts system
    // messages. That one counts 2, the note and the clock.
    devices.send (pad, MidiMessage (0xfe));
    devices.send (pad, MidiMessage::midiClock());
    devices.send (keys, MidiMessage::noteOn (1, 61, (std::uint8_t) 1));

    EXPECT_EQ (plain.count(), 1u);
    EXPECT_EQ (system.count(), 2u);
    // The second message is the clock (0xf8), so it was active sensing that was dropped.
    EXPECT_EQ (system.messages[1].getRawData()[0], 0xf8);
    EXPECT_EQ (other.count(), 1u);

    inputs.removeCallback ("Pad", &plain);
    // The device stays open while one receiver is left and closes with the last.
    EXPECT_TRUE (devices.isInputOpen (pad));
    inputs.removeCallback ("Pad", &system);
    EXPECT_FALSE (devices.isInputOpen (pad));
    EXPECT_FALSE (devices.send (pad, MidiMessage::noteOn (1, 60, (std::uint8_t) 1)));
}

TEST_F (MidiInputsTest, StartAndStopByName)
{
    const auto pad = devices.plugInput ("Pad");
    inputs.setAutoOpen (true);
    EXPECT_FALSE (inputs.startInput ("Nothing", true));
    EXPECT_FALSE (inputs.stopInput ("Nothing"));
    // The second argument asks for fourteen-bit handling, as the next check shows. Starting by
    // name opens the device without any callback.
    EXPECT_TRUE (inputs.startInput ("Pad", true));
    EXPECT_TRUE (inputs.getInput ("Pad")->isFourteenBit());
    EXPECT_TRUE (devices.isInputOpen (pad));
    EXPECT_TRUE (inputs.stopInput ("Pad"));
    EXPECT_FALSE (devices.isInputOpen (pad));
    EXPECT_EQ (inputs.getInput (""), nullptr);
}

TEST (MidiInputs, NameRules)
{
    // Only a bracketed whole number at the very end is removed, with or without a space before it:
    // "Foo (USB) (2)" loses its last bracket only. Spaces inside the brackets, a leading zero or a
    // missing bracket leave the name as it is, while -1 counts as a number.
    const std::pair<const char*, const char*> stripped[] = {
        { "Foo (2)", "Foo" }, { "Foo(3)", "Foo" }, { "Foo (USB) (2)", "Foo (USB)" }, { "Foo (x)", "Foo (x)" },
        { "Foo (-1)", "Foo" }, { "Foo ( 2)", "Foo ( 2)" }, { "Foo (2 )", "Foo (2 )" }, { "Foo (2", "Foo (2" },
        { "Foo", "Foo" }, { "(2)", "" }, { "Foo (02)", "Foo (02)" },
    };

    for (const auto& [name, expected] : stripped)
        EXPECT_EQ (MidiInputs::stripDuplicateNumber (name), expected) << name;

    EXPECT_TRUE (MidiInputs::matchesListedName ("VST MIDI", "VST MIDI"));
    // A numbered name matches the plain listed one, but the number must be in brackets and the
    // case of the letters must agree.
    EXPECT_TRUE (MidiInputs::matchesListedName ("VST MIDI (2)", "VST MIDI"));
    EXPECT_FALSE (MidiInputs::matchesListedName ("VST MIDI 2", "VST MIDI"));
    EXPECT_FALSE (MidiInputs::matchesListedName ("vst midi", "VST MIDI"));
}

// Devices deliver on their own threads while the message thread registers, removes and unplugs:
// a removed receiver is never called afterwards, and nothing waits for itself.
TEST_F (MidiInputsTest, ReceiversComeAndGoWhileDevicesDeliver)
{
    std::vector<juce::String> ids;

    for (int i = 0; i < 4; ++i)
        ids.push_back (devices.plugInput ("Pad"));

    inputs.setAutoOpen (true);
    std::atomic<bool> done { false };
    std::vector<std::thread> threads;

    // The id is captured by value because the loop's reference ends with each pass, while the
    // thread runs on.
    for (const auto& id : ids)
        threads.emplace_back ([&, id]
        {
            while (! done)
                devices.send (id, MidiMessage::noteOn (1, 60, (std::uint8_t) 1));
        });

    for (int round = 0; round < 100; ++round)
    {
        // A new receiver for each round, freed at the end of the round while the devices are still
        // sending.
        auto receiver = std::make_unique<Receiver>();
        const auto name = inputs.getOpenNames()[round % inputs.getOpenNames().size()];
        inputs.addCallback (name, receiver.get());
        inputs.removeCallback (name, receiver.get());
        // The receiver goes right after its removal: a late call would touch freed memory.
    }

    const auto survivor = std::make_unique<Receiver>();
    ASSERT_TRUE (inputs.addCallback ("Pad", survivor.get()));
    devices.unplug (ids[0]);
    inputs.scan();
    // Set only after the unplugging and the scan, so that both happen during live delivery. It
    // must come before the joins, since the threads loop until they see it.
    done = true;

    for (auto& thread : threads)
        thread.join();
}

} // namespace midi_inputs_test
