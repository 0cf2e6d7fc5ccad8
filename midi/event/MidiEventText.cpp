#include "midi/event/MidiEventText.h"

namespace midi
{

namespace
{
    /** The channel as the texts show it: 1..16, and 0 for a system message or no message. */
    int channelOf (const juce::MidiMessage& message)
    {
        return message.getRawDataSize() > 0 && message.getRawData()[0] < 0xf0 ? (message.getRawData()[0] & 0x0f) + 1 : 0;
    }

    int dataByte1 (const juce::MidiMessage& message)
    {
        return message.getRawDataSize() > 1 ? message.getRawData()[1] & 0x7f : 0;
    }

    juce::String hex (int number) { return juce::String::toHexString (number).toUpperCase(); }

    /** Kind and number in the long form, or in the short form. */
    juce::String describeKind (const juce::MidiMessage& message, bool longForm)
    {
        if (message.getRawDataSize() < 1)
            return {};

        const auto number = hex (dataByte1 (message));
        const auto status = message.getRawData()[0] & 0xf0;

        switch (message.getRawData()[0] < 0xf0 ? status : 0)
        {
            case 0x80:
            case 0x90: return longForm ? "Note 0x" + number : "N" + number;
            case 0xb0: return longForm ? "Controller 0x" + number : "CC" + number;
            case 0xe0: return longForm ? "Pitch Wheel" : "PW";
            case 0xc0: return longForm ? "Program Change 0x" + number : "PG" + number;
            default:   return {};
        }
    }
} // namespace

juce::String describeMidiMessageLong (const juce::MidiMessage& message)
{
    return "Channel " + juce::String (channelOf (message)) + " - " + describeKind (message, true);
}

juce::String describeMidiMessageShort (const juce::MidiMessage& message)
{
    return describeKind (message, false) + " CH" + juce::String (channelOf (message));
}

juce::String describeEvent (const MidiEvent& event, bool longForm)
{
    juce::String text;

    if (! event.getCondition().isEmpty())
        text << event.getCondition().toString() << " + ";

    // A paired event stands for its MSB controller.
    const auto message = event.getResolution() == MidiEvent::paired
                           ? juce::MidiMessage::controllerEvent (juce::jmax (1, event.getMessage().getChannel()), event.getControllerNumber(), 0)
                           : event.getMessage();
    return text + (longForm ? describeMidiMessageLong (message) : describeMidiMessageShort (message));
}

} // namespace midi
