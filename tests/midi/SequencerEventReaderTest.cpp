// The sequencer's events as a device's port delivers them, built by hand: no sequencer is needed to
// read them, so the reader is tried on every machine, with or without ALSA's sequencer.
#include "midi/device/SequencerEventReader.h"

#include "tests/midi/ReceivedBytes.h"

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

namespace sequencer_event_reader_test
{

using midi::SequencerEventReader;
using midi_test::ReceivedBytes;

snd_seq_event_t cleared()
{
    snd_seq_event_t event;
    snd_seq_ev_clear (&event);
    return event;
}

snd_seq_event_t sysexPiece (std::vector<std::uint8_t>& bytes)
{
    auto event = cleared();
    snd_seq_ev_set_sysex (&event, (unsigned int) bytes.size(), bytes.data());
    return event;
}

TEST (SequencerEventReader, EventsBecomeTheMessagesTheyStandForAndOthersArePassedOver)
{
    ReceivedBytes received;
    SequencerEventReader reader (received);
    ASSERT_TRUE (reader.isValid());

    auto note = cleared(), controller = cleared(), program = cleared(), bend = cleared(), subscribed = cleared();
    snd_seq_ev_set_noteon (&note, 0, 60, 100);
    snd_seq_ev_set_controller (&controller, 15, 7, 127);
    snd_seq_ev_set_pgmchange (&program, 1, 5);
    snd_seq_ev_set_pitchbend (&bend, 0, 8191);
    subscribed.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;

    // A SysEx split over three events, as a device's port hands over a long one.
    std::vector<std::uint8_t> first { 0xf0, 0x41 }, middle { 0x10, 0x20 }, last { 0x30, 0xf7 };

    for (const auto& event : { note, subscribed, controller, program, bend, sysexPiece (first), sysexPiece (middle), sysexPiece (last), note })
        reader.read (event, 0.0);

    EXPECT_EQ (received.text(), "90 3C 64; BF 07 7F; C1 05; E0 7F 7F; F0 41 10 20 30 F7; 90 3C 64");
}

TEST (SequencerEventReader, AnEndlessSysExIsDroppedWholeAndTheNotesAfterItArrive)
{
    midi_test::LogLines log;
    ReceivedBytes received;
    SequencerEventReader reader (received);
    std::vector<std::uint8_t> start { 0xf0, 0x7e }, piece (256, 0x01), end { 0x02, 0xf7 };
    reader.read (sysexPiece (start), 0.0);
    std::size_t largestPending = 0;

    // 64 MB in the sequencer's pieces of 256 bytes, a thousand times the bound.
    for (int i = 0; i < 256 * 1024; ++i)
    {
        reader.read (sysexPiece (piece), 0.0);
        largestPending = juce::jmax (largestPending, reader.getAssembler().getPendingSize());
    }

    reader.read (sysexPiece (end), 0.0);
    auto note = cleared();
    snd_seq_ev_set_noteon (&note, 2, 64, 1);
    reader.read (note, 0.0);

    EXPECT_LT (largestPending, midi::MidiByteAssembler::defaultMaximumSysexBytes);
    EXPECT_EQ (received.text(), "92 40 01");
    EXPECT_EQ (log.get().size(), 1);
}

} // namespace sequencer_event_reader_test
