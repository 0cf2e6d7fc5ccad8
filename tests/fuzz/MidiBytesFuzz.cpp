// Cuts arbitrary bytes into messages as a MIDI peer would send them (a length byte, then the
// message). What passes the well-formedness check goes through an input's 14-bit pairing, its key,
// its texts and its file element; the element must read back to the same key.
#include "midi/device/FakeMidiDevices.h"
#include "midi/device/MidiBytes.h"
#include "midi/event/MidiEventKey.h"
#include "midi/event/MidiEventText.h"
#include "midi/event/MidiEventXml.h"
#include "midi/input/MidiIn.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace midi_bytes_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

struct Ignore : midi::MidiInCallback
{
    void handleIncomingEvent (const juce::String&, const midi::MidiEvent&) override {}
};

void checkEvent (const midi::MidiEvent& event)
{
    (void) midi::describeEvent (event, true);
    (void) midi::describeEvent (event, false);
    (void) midi::eventOfKey (midi::keyOf (event));
    (void) midi::withValue (event, (int) midi::keyOf (event));

    const auto& message = event.getMessage();

    if (! (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel() || message.isProgramChange()))
        return;

    const auto read = midi::fromXml (midi::toXml ({ event, false }).get());
    check (read.has_value());
    check (midi::keyOf (read->event) == midi::keyOf (event));
}

} // namespace midi_bytes_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace midi_bytes_fuzz;

    static midi::FakeMidiDevices devices;
    static Ignore ignore;
    midi::MidiIn input (devices, "fuzz", ignore, size > 0 && (data[0] & 1) != 0);

    for (std::size_t at = 1; at < size;)
    {
        const auto length = juce::jmin ((std::size_t) (data[at] % 16), size - at - 1);
        const auto* bytes = data + at + 1;
        at += length + 1;

        if (length == 3 && bytes[0] == 0xff)
            input.addPair ((int) (std::int8_t) bytes[1], bytes[1], bytes[2], bytes[2] & 1);
        else if (midi::isWellFormedMidi (bytes, length))
            checkEvent (input.makeEvent (juce::MidiMessage (bytes, (int) length)));
    }

    return 0;
}
