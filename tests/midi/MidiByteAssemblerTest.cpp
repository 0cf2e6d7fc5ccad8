/*
 * Feeds raw MIDI bytes to a MidiByteAssembler and compares the text that a ReceivedBytes makes of
 * the messages with the text expected. The receiver is handed over at construction, hears the
 * messages during the pushes and is read afterwards. Short streams are run at each piece size; two
 * long ones test the SysEx bound, with a block that does not end and one exactly as long as the
 * bound.
 */
#include "midi/device/MidiByteAssembler.h"

#include "tests/midi/ReceivedBytes.h"

#include <gtest/gtest.h>

namespace midi_byte_assembler_test
{

using midi::MidiByteAssembler;
using midi_test::ReceivedBytes;

// The hex reader passes over characters that are not hex digits, so "90 3c 64" gives three bytes
// in spite of its spaces.
std::vector<std::uint8_t> bytesOf (const juce::String& hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    return { static_cast<const std::uint8_t*> (block.getData()), static_cast<const std::uint8_t*> (block.getData()) + block.getSize() };
}

/** What comes out of the stream fed in pieces of the size. */
juce::String assemble (const std::vector<std::uint8_t>& stream, std::size_t pieceSize, std::size_t maximumSysex)
{
    ReceivedBytes received;
    MidiByteAssembler assembler (received, maximumSysex);

    // The last piece is cut to what is left: three bytes in pieces of two go in as two and one. A
    // piece size of zero would never advance.
    for (std::size_t i = 0; i < stream.size(); i += pieceSize)
        assembler.push (stream.data() + i, juce::jmin (pieceSize, stream.size() - i), 0.0);

    return received.text();
}

// What a device may send, well or badly: every message comes out whole and alone, whatever the
// pieces the stream arrives in.
TEST (MidiByteAssembler, MessagesComeOutWholeHoweverTheStreamIsCut)
{
    struct Case
    {
        const char* what;
        const char* stream;
        const char* expected;
        // The bound counts the F0 and the F7: with 4, "f0 01 02 f7" passes and "f0 01 02 03 f7" is
        // dropped.
        std::size_t maximumSysex = MidiByteAssembler::defaultMaximumSysexBytes;
    };

    const Case cases[] = {
        { "a note", "90 3c 64", "90 3C 64" },
        { "running status", "90 3c 64 3e 00 b0 07 7f 0a 40", "90 3C 64; 90 3E 00; B0 07 7F; B0 0A 40" },
        { "two-byte running status", "c0 05 06 d0 10", "C0 05; C0 06; D0 10" },
        { "real time inside a message", "90 3c f8 64", "F8; 90 3C 64" },
        { "real time inside a SysEx", "f0 41 fa 42 f7", "FA; F0 41 42 F7" },
        { "system common", "f2 10 20 f6 f1 05 f3 02", "F2 10 20; F6; F1 05; F3 02" },
        { "a SysEx cut short by a status byte", "f0 41 42 90 3c 64", "90 3C 64" },
        { "a SysEx cut short by another SysEx", "f0 41 f0 42 f7", "F0 42 F7" },
        { "data with no status, a stray end", "3c 64 f7 80 3c 00", "80 3C 00" },
        { "system common ends running status", "90 3c 64 f6 3e 64", "90 3C 64; F6" },
        { "undefined status bytes are passed over", "f4 3c f5 f9 fd fe 90 3c 64", "FE; 90 3C 64" },
        { "a SysEx as long as the bound", "f0 01 02 f7", "F0 01 02 F7", 4 },
        { "a SysEx one byte over the bound", "f0 01 02 03 f7 90 3c 64", "90 3C 64", 4 },
        { "real time goes on during a dropped SysEx", "f0 01 02 03 f8 04 f7 fe", "F8; FE", 4 },
    };

    for (const auto& c : cases)
    {
        const auto stream = bytesOf (c.stream);

        // Sizes run from single bytes to the whole stream at once, with a fresh assembler each
        // time so that no status or half message carries over.
        for (std::size_t piece = 1; piece <= stream.size(); ++piece)
            EXPECT_EQ (assemble (stream, piece, c.maximumSysex), juce::String (c.expected)) << c.what << ", in pieces of " << piece;
    }
}

TEST (MidiByteAssembler, ASysExThatNeverEndsHoldsNoMoreThanTheBoundAndTheStreamGoesOn)
{
    midi_test::LogLines log;
    ReceivedBytes received;
    MidiByteAssembler assembler (received);
    const auto bound = MidiByteAssembler::defaultMaximumSysexBytes;

    const std::uint8_t start = 0xf0;
    assembler.push (&start, 1, 0.0);
    std::vector<std::uint8_t> piece (4096, 0x55);
    piece.back() = 0xf8;   // the clock goes on meanwhile
    std::size_t largestPending = 0;

    // 32 MB, five hundred times the bound, in the pieces the sequencer hands over.
    for (int i = 0; i < 8192; ++i)
    {
        assembler.push (piece.data(), piece.size(), 0.0);
        // Sampled after each push, since the F7 that comes later empties the assembler and the
        // final size tells nothing of the peak.
        largestPending = juce::jmax (largestPending, assembler.getPendingSize());
    }

    EXPECT_LT (largestPending, bound);
    EXPECT_LT (received.getLargestPartial(), (int) bound);
    EXPECT_EQ (log.get().size(), 1) << log.get().joinIntoString ("\n");

    // The F7 closes the dropped block without a message, so in the text the note directly follows
    // the last F8.
    const auto after = bytesOf ("f7 90 3c 64 f0 41 f7");
    assembler.push (after.data(), after.size(), 0.0);
    EXPECT_TRUE (received.text().endsWith ("F8; 90 3C 64; F0 41 F7")) << received.text().getLastCharacters (80);
    EXPECT_EQ (received.text().indexOf ("SysEx of"), -1) << "nothing of the endless block came out";
    EXPECT_EQ (assembler.getPendingSize(), 0u);
}

TEST (MidiByteAssembler, ALongSysExWithinTheBoundComesOutWholeWithItsPartsBeforeIt)
{
    ReceivedBytes received;
    MidiByteAssembler assembler (received);
    std::vector<std::uint8_t> block (MidiByteAssembler::defaultMaximumSysexBytes, 0x11);
    block.front() = 0xf0;
    block.back() = 0xf7;

    for (std::size_t i = 0; i < block.size(); i += 1000)
        assembler.push (block.data() + i, juce::jmin ((std::size_t) 1000, block.size() - i), 0.0);

    EXPECT_EQ (received.text(), "SysEx of " + juce::String ((int) block.size()) + " bytes, F0 11 11 … F7");
    // The last piece completes the message, so the largest part is the 65 full pieces before it.
    // This holds only while the default bound is above 65000 and at most 66000.
    EXPECT_EQ (received.getLargestPartial(), 65000);
}

} // namespace midi_byte_assembler_test
