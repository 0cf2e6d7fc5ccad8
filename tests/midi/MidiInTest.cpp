/*
 * Checks how a MidiIn turns raw messages into events and how it opens, closes and feeds its
 * listener. The pairing tests call makeEvent directly, without a device, and compare resolution,
 * value and controller number; the others send through FakeMidiDevices and look at what a Received
 * listener collected. Pairing carries state from one message to the next, because a low byte is
 * joined to the last high byte of its channel, so the order of messages matters. The last test
 * runs a sending thread against table rebuilds and restarts.
 */
#include "midi/device/FakeMidiDevices.h"
#include "midi/input/MidiIn.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace midi_in_test
{

using juce::MidiMessage;
using midi::MidiEvent;

// The lock guards both lists, since callbacks may come from a device thread. Tests that send from
// their own thread read the lists directly; with a second thread running, use count().
struct Received : midi::MidiInCallback
{
    std::mutex lock;
    std::vector<MidiEvent> events;

    void handleIncomingEvent (const juce::String&, const MidiEvent& event) override
    {
        const std::scoped_lock scoped (lock);
        events.push_back (event);
    }

    void handlePartialSysex (const juce::String& source, const std::uint8_t* bytes, int count, double) override
    {
        const std::scoped_lock scoped (lock);
        partials.add (source + ": " + juce::String::toHexString (bytes, count).toUpperCase());
    }

    size_t count()
    {
        const std::scoped_lock scoped (lock);
        return events.size();
    }

    juce::StringArray partials;
};

struct Read
{
    int resolution;
    // For controllers this is on a 14-bit scale: a 7-bit value counts 128 fold, so 100 reads as
    // 12800, and a paired low byte of 5 makes it 12805.
    int hiResValue;
    int controller;
};

class MidiInPairing : public ::testing::Test
{
protected:
    midi::FakeMidiDevices devices;
    Received received;
    // Must stay below devices and received, which have to be constructed before it takes them.
    midi::MidiIn input { devices, "Pad", received };

    // Runs the messages through the one input in the given order, so a high byte early in the list
    // affects the low bytes after it.
    std::vector<Read> readAll (std::initializer_list<MidiMessage> messages)
    {
        std::vector<Read> reads;

        for (const auto& message : messages)
        {
            const auto event = input.makeEvent (message);
            reads.push_back ({ event.getResolution(), event.getHiResValue(), event.getControllerNumber() });
        }

        return reads;
    }
};

// Both functions must live in the namespace of Read, where vector comparison and GoogleTest's
// printing find them by argument type.
bool operator== (const Read& a, const Read& b) { return a.resolution == b.resolution && a.hiResValue == b.hiResValue && a.controller == b.controller; }
void PrintTo (const Read& r, std::ostream* os) { *os << "{" << r.resolution << ", " << r.hiResValue << ", " << r.controller << "}"; }

constexpr auto plain = MidiEvent::plain;
constexpr auto coarse = MidiEvent::highByte;
constexpr auto paired = MidiEvent::paired;

TEST_F (MidiInPairing, PairingOffLeavesBothHalvesPlain)
{
    EXPECT_EQ (readAll ({ MidiMessage::controllerEvent (1, 7, 100), MidiMessage::controllerEvent (1, 39, 5) }),
               (std::vector<Read> { { plain, 12800, 7 }, { plain, 640, 39 } }));
}

TEST_F (MidiInPairing, StandardPairsJoinMsbAndLsbPerChannel)
{
    // The standard pairs put the low byte 32 above the high byte, so 39 is reported as controller
    // 7. Channel 2 has seen no high byte, hence 0 * 128 + 5 = 5 instead of borrowing 100 from
    // channel 1. 64 is in no pair and stays plain.
    input.setFourteenBit (true);
    EXPECT_EQ (readAll ({ MidiMessage::controllerEvent (1, 7, 100), MidiMessage::controllerEvent (1, 39, 5),
                          MidiMessage::controllerEvent (2, 39, 5), MidiMessage::controllerEvent (1, 64, 127) }),
               (std::vector<Read> { { coarse, 12800, 7 }, { paired, 12805, 7 }, { paired, 5, 7 }, { plain, 127 * 128, 64 } }));

    // Both halves must give one key, so that a lookup by key treats them as the same control.
    const auto msb = input.makeEvent (MidiMessage::controllerEvent (1, 7, 100));
    const auto lsb = input.makeEvent (MidiMessage::controllerEvent (1, 39, 5));
    EXPECT_EQ (lsb.getKey(), msb.getKey());
}

TEST_F (MidiInPairing, NotesWheelsAndProgramChangesAreNeverPaired)
{
    input.setFourteenBit (true);
    // 39 would be a low byte if it were a controller number, which shows that the message type is
    // checked first. The wheel already has 14 bits and keeps its 8192.
    EXPECT_EQ (readAll ({ MidiMessage::noteOn (1, 39, (std::uint8_t) 5), MidiMessage::pitchWheel (1, 8192), MidiMessage::programChange (1, 39) }),
               (std::vector<Read> { { plain, 0, 0 }, { plain, 8192, 0 }, { plain, 0, 0 } }));
}

TEST_F (MidiInPairing, ClearedPairsAndCustomPairs)
{
    input.setFourteenBit (true);
    input.clearPairs();
    EXPECT_EQ (readAll ({ MidiMessage::controllerEvent (1, 7, 100), MidiMessage::controllerEvent (1, 39, 5) }),
               (std::vector<Read> { { plain, 12800, 7 }, { plain, 640, 39 } }));

    // 20 is an MSB of one pair and the LSB of another: it reads as an MSB.
    input.addPair (1, 10, 20, false);
    // Controller 20 stores 2 as its high byte, so 30 then reads as 2 * 128 + 3 = 259 on controller
    // 20. Controller 11 gets no pair and reads plain.
    input.addPair (1, 20, 30, false);
    input.addPair (1, 11, 30, false); // 30 is taken: the earlier pair stays
    // With the last argument true, controller 1 stays plain and controller 2 gives 9 alone; joined
    // with the earlier 9 it would have been 9 * 128 + 9 = 1161.
    input.addPair (3, 1, 2, true);
    EXPECT_EQ (readAll ({ MidiMessage::controllerEvent (1, 10, 1), MidiMessage::controllerEvent (1, 20, 2),
                          MidiMessage::controllerEvent (1, 30, 3), MidiMessage::controllerEvent (1, 11, 4),
                          MidiMessage::controllerEvent (3, 1, 9), MidiMessage::controllerEvent (3, 2, 9) }),
               (std::vector<Read> { { coarse, 128, 10 }, { coarse, 256, 20 }, { paired, 259, 20 }, { plain, 512, 11 },
                                    { plain, 9 * 128, 1 }, { paired, 9, 1 } }));
}

TEST_F (MidiInPairing, PairsOutOfRangeAreIgnored)
{
    input.clearPairs();
    // Switching pairing on after clearing does not bring the standard pairs back, or controller 1
    // would read as a high byte.
    input.setFourteenBit (true);

    // Channels run from 1 to 16 and controllers from 0 to 127. A pair with one bad half is dropped
    // whole: 1 and 2 each appear as the good half of such a pair on channel 1 and still read
    // plain.
    for (const auto& [channel, msb, lsb] : { std::tuple { 0, 1, 2 }, { 17, 1, 2 }, { -1, 1, 2 }, { 1, 128, 2 }, { 1, 1, 200 }, { 1, -3, 2 } })
        input.addPair (channel, msb, lsb, false);

    EXPECT_EQ (readAll ({ MidiMessage::controllerEvent (1, 1, 1), MidiMessage::controllerEvent (1, 2, 2) }),
               (std::vector<Read> { { plain, 128, 1 }, { plain, 256, 2 } }));
}

TEST_F (MidiInPairing, MalformedControllersStayPlainWithoutReadingPastTheirBytes)
{
    input.setFourteenBit (true);
    // Controller 39 is a low byte in the standard pairs, but here the value byte is absent, so
    // there is nothing to join.
    const std::uint8_t shortController[] = { 0xb0, 0x27 };
    // 0xa7 is 167, above the highest controller number of 127, so it must not be used as it is to
    // index a table of controllers.
    const std::uint8_t highBytes[] = { 0xbf, 0xa7, 0xff };
    EXPECT_EQ (input.makeEvent (MidiMessage (shortController, 2)).getResolution(), plain);
    EXPECT_NO_THROW (input.makeEvent (MidiMessage (highBytes, 3)));
}

TEST (MidiIn, StartsOnlyAListedNameWithItsCaseAndReopensAfterStop)
{
    midi::FakeMidiDevices devices;
    Received received;
    const auto id = devices.plugInput ("Pad");
    midi::MidiIn lowerCase (devices, "pad", received);
    EXPECT_FALSE (lowerCase.start());
    EXPECT_FALSE (lowerCase.isOpen());

    midi::MidiIn input (devices, "Pad", received);
    ASSERT_TRUE (input.start());
    // Starting an input that is already open succeeds and changes nothing for the listener.
    EXPECT_TRUE (input.start());
    EXPECT_TRUE (devices.send (id, MidiMessage::noteOn (1, 60, (std::uint8_t) 1)));
    input.stop();
    EXPECT_FALSE (input.isOpen());
    EXPECT_FALSE (devices.isInputOpen (id));
    EXPECT_FALSE (devices.send (id, MidiMessage::noteOn (1, 61, (std::uint8_t) 1)));
    ASSERT_TRUE (input.start());
    EXPECT_TRUE (devices.send (id, MidiMessage::noteOn (1, 62, (std::uint8_t) 1)));

    // Note 61 was sent while the input was closed and must not turn up later, so 62 is the second
    // event.
    ASSERT_EQ (received.events.size(), 2u);
    EXPECT_EQ (received.events[1].getMessage().getNoteNumber(), 62);
}

// The first bytes of a long SysEx message reach the listener with the input's name, as they came.
TEST (MidiIn, PartialSysexReachesTheListener)
{
    midi::FakeMidiDevices devices;
    Received received;
    const auto id = devices.plugInput ("Pad");
    midi::MidiIn input (devices, "Pad", received);
    ASSERT_TRUE (input.start());
    EXPECT_TRUE (devices.sendPartialSysex (id, { 0xf0, 0x47, 0x7f }));
    // An empty piece is accepted by the device but never reaches the listener, and partial data
    // does not count as an event.
    EXPECT_TRUE (devices.sendPartialSysex (id, {}));
    EXPECT_EQ (received.partials.joinIntoString ("; "), "Pad: F0 47 7F");
    EXPECT_EQ (received.count(), 0u);
}

TEST (MidiIn, VirtualInputIsOpenWithoutDevice)
{
    midi::FakeMidiDevices devices;
    Received received;
    midi::MidiIn input (devices, "VST MIDI", received);
    // A virtual input needs neither a listed device nor start(); feed() hands its messages to the
    // listener.
    input.setVirtual (true);
    EXPECT_TRUE (input.isOpen());
    input.feed (MidiMessage::noteOn (1, 60, (std::uint8_t) 1));
    EXPECT_EQ (received.events.size(), 1u);
}

// The device's thread pairs controllers while the message thread rebuilds the tables and restarts the
// input: ThreadSanitizer sees any table or port touched by both without the input's locks.
TEST (MidiIn, PairsAreRebuiltWhileMessagesArrive)
{
    midi::FakeMidiDevices devices;
    Received received;
    const auto id = devices.plugInput ("Pad");
    midi::MidiIn input (devices, "Pad", received, true);
    ASSERT_TRUE (input.start());
    std::atomic<bool> done { false };

    std::thread device ([&]
    {
        // Channels 1 to 16 and controllers 0 to 63 cover both halves of any pair the loop below
        // can add. The result of send is ignored, as the input is closed now and then.
        for (int i = 0; ! done; ++i)
            devices.send (id, MidiMessage::controllerEvent (1 + i % 16, i % 64, i % 128));
    });

    // Rebuilt until the device has delivered a good number of messages across the rebuilds.
    for (int round = 0; round < 200 || received.count() < 1000; ++round)
    {
        input.clearPairs();
        // Round 33, for example, pairs 1 with 33 on channel 2, with the flag false.
        input.addPair (1 + round % 16, round % 32, round % 32 + 32, round % 2 == 0);

        if (round % 50 == 0)
        {
            input.stop();
            input.start();
        }
    }

    // The flag must be set before joining, or the thread would never end; the join must come
    // before the locals go, since the thread uses them by reference.
    done = true;
    device.join();
}

} // namespace midi_in_test
