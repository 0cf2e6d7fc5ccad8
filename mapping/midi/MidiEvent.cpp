/*
 * Gives raw MIDI messages a common 14-bit value and a key that tells controls apart. The
 * resolution fixed at construction selects how both are read: from the message alone, or from the
 * message together with the high part it owns.
 */
#include "mapping/midi/MidiEvent.h"

namespace midi
{

MidiEvent::MidiEvent (const juce::MidiMessage& m, int resolutionMode)
    : message (m), resolution (resolutionMode == highByte ? highByte : plain)
{
}

// Copies just the message of the high part, so a pair is never nested deeper than one level.
MidiEvent::MidiEvent (const juce::MidiMessage& low, const MidiEvent& highPart)
    : message (low), resolution (paired), high (std::make_unique<MidiEvent> (highPart.message))
{
}

MidiEvent::MidiEvent (const MidiEvent& other)
    : control::Event (other), message (other.message), resolution (other.resolution),
      high (other.high != nullptr ? std::make_unique<MidiEvent> (*other.high) : nullptr), condition (other.condition)
{
}

MidiEvent& MidiEvent::operator= (const MidiEvent& other)
{
    if (this != &other)
    {
        message = other.message;
        resolution = other.resolution;
        // Cloned, because each event owns its high part alone.
        high = other.high != nullptr ? std::make_unique<MidiEvent> (*other.high) : nullptr;
        condition = other.condition;
    }

    return *this;
}

bool MidiEvent::isHiRes() const noexcept
{
    return resolution != plain || message.isPitchWheel();
}

namespace midi_event
{
    int dataByte (const juce::MidiMessage& message, int index) noexcept
    {
        // A message too short to have the byte reads as 0.
        return message.getRawDataSize() > index ? (message.getRawData()[index] & 0x7f) : 0;
    }
} // namespace midi_event

int MidiEvent::getHiResValue() const noexcept
{
    switch (resolution)
    {
        case highByte:
            return midi_event::dataByte (message, 2) * 128;

        case paired:
            // High 64 and low 5 give 64 * 128 + 5 = 8197.
            return midi_event::dataByte (high->message, 2) * 128 + midi_event::dataByte (message, 2);

        default:
            if (message.isPitchWheel())
                return message.getPitchWheelValue();

            // A plain 127 becomes 16256, so 7-bit controllers never reach 16383.
            return message.isController() ? message.getControllerValue() * 128 : 0;
    }
}

int MidiEvent::getControllerNumber() const noexcept
{
    const auto& source = resolution == paired ? high->message : message;
    return source.isController() ? source.getControllerNumber() : 0;
}

std::uint32_t MidiEvent::getKey() const
{
    if (message.getRawDataSize() < 1)
        return 0;

    auto status = (std::uint32_t) message.getRawData()[0];

    // A note-off (0x8n) is the release of the note-on (0x9n) of the same note and channel.
    if ((status & 0xf0) == 0x80)
        status |= 0x10;

    // Pitch wheel and channel pressure hold their value in byte 1; using it would give every
    // position its own key.
    const auto number = (status & 0xf0) == 0xe0 || (status & 0xf0) == 0xd0 ? 0u : (std::uint32_t) midi_event::dataByte (message, 1);
    // Note 60 on channel 1 gives 0x903C for both press and release. A pair of controllers 1 (high)
    // and 33 (low) there gives 0xB001.
    return (status << 8) | (std::uint32_t) (resolution == paired ? getControllerNumber() : (int) number);
}

} // namespace midi
