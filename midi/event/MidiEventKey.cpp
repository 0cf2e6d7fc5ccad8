#include "midi/event/MidiEventKey.h"

namespace midi
{

namespace
{
    int byteAt (const juce::MidiMessage& message, int index)
    {
        return message.getRawDataSize() > index ? message.getRawData()[index] : 0;
    }

    MidiEvent withMessage (const MidiEvent& event, const juce::MidiMessage& message)
    {
        MidiEvent changed (message, event.getResolution() == MidiEvent::highByte ? MidiEvent::highByte : MidiEvent::plain);
        changed.setCondition (event.getCondition());
        return changed;
    }
} // namespace

std::uint32_t keyOf (const MidiEvent& event)
{
    const auto& message = event.getMessage();

    if (message.getRawDataSize() < 2)
        return (std::uint32_t) byteAt (message, 0);

    const auto status = (std::uint32_t) byteAt (message, 0);
    const auto type = (status & 0xf0) == 0x80 ? 0x90u : (status & 0xf0);
    const auto parameter = message.isController() ? (std::uint32_t) event.getControllerNumber()
                         : message.isPitchWheel() ? 0u
                                                  : (std::uint32_t) (byteAt (message, 1) & 0x7f);
    return (event.getCondition().getBits() << 20) + (type << 12) + ((status & 0x0f) << 8) + parameter;
}

MidiEvent eventOfKey (std::uint32_t key)
{
    if (key < 0x100)
    {
        return MidiEvent (juce::MidiMessage ((int) juce::jmax (0x80u, key), 0.0));
    }

    const auto status = (std::uint8_t) (((key >> 12) & 0xf0) | ((key >> 8) & 0x0f));
    const std::uint8_t bytes[] = { status, (std::uint8_t) (key & 0x7f), 0 };
    MidiEvent event (juce::MidiMessage (bytes, 3));
    event.setCondition (control::ModifierCondition (key >> 20));
    return event;
}

MidiEvent withValue (const MidiEvent& event, int value)
{
    const auto& message = event.getMessage();
    const auto velocity = (std::uint8_t) juce::jlimit (0, 127, value);

    if (message.getRawDataSize() < 3)
        return event;

    const std::uint8_t status = message.getRawData()[0];
    const std::uint8_t number = message.getRawData()[1];

    if (message.isController() || message.isNoteOnOrOff())
    {
        const std::uint8_t bytes[] = { status, number, velocity };
        return withMessage (event, juce::MidiMessage (bytes, 3, message.getTimeStamp()));
    }

    if (message.isPitchWheel())
    {
        const auto wheel = juce::jlimit (0, 16383, value);
        const std::uint8_t bytes[] = { status, (std::uint8_t) (wheel & 0x7f), (std::uint8_t) (wheel >> 7) };
        return withMessage (event, juce::MidiMessage (bytes, 3, message.getTimeStamp()));
    }

    return event;
}

} // namespace midi
