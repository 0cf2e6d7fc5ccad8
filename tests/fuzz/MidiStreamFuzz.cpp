// Feeds arbitrary bytes, cut into pieces of a size the first byte chooses, to the assembler that
// reads a sequencer input: every message it delivers must be one well-formed message, and what it
// holds for a message not yet whole must stay within its SysEx bound.
#include "midi/device/MidiByteAssembler.h"
#include "midi/device/MidiBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace midi_stream_fuzz
{

constexpr std::size_t maximumSysex = 64;

void check (bool condition)
{
    if (! condition)
        std::abort();
}

struct Checked : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const auto size = (std::size_t) message.getRawDataSize();
        check (size <= maximumSysex);
        check (midi::isWellFormedMidi (message.getRawData(), size));
    }

    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* bytes, int count, double) override
    {
        check (count > 0 && (std::size_t) count < maximumSysex && bytes[0] == 0xf0);
    }
};

} // namespace midi_stream_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace midi_stream_fuzz;

    if (size == 0)
        return 0;

    Checked checked;
    midi::MidiByteAssembler assembler (checked, maximumSysex);
    const auto piece = (std::size_t) (data[0] % 16) + 1;

    for (std::size_t at = 1; at < size; at += piece)
    {
        assembler.push (data + at, juce::jmin (piece, size - at), 0.0);
        check (assembler.getPendingSize() < maximumSysex);
    }

    return 0;
}
