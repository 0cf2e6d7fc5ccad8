#include "midi/event/MidiEventXml.h"

namespace midi
{

namespace
{
    constexpr std::int64_t saturation = 1 << 24;

    /** "0x" and hexadecimal (other characters skipped), else a decimal integer with its sign; both
        saturate rather than overflow. An empty text is 0. */
    int parseNumber (const juce::String& text)
    {
        const auto hexStart = text.startsWithIgnoreCase ("0x") ? 2 : -1;
        std::int64_t value = 0;
        bool negative = false;

        for (auto p = text.getCharPointer() + juce::jmax (0, hexStart); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (hexStart >= 0)
            {
                if (const auto digit = juce::CharacterFunctions::getHexDigitValue (c); digit >= 0)
                    value = juce::jmin (saturation, value * 16 + digit);
            }
            else if (c == '-' && value == 0 && ! negative)
                negative = true;
            else if (juce::CharacterFunctions::isDigit (c))
                value = juce::jmin (saturation, value * 10 + (c - '0'));
            else
                break;
        }

        return (int) (negative ? -value : value);
    }

    std::optional<juce::MidiMessage> messageOf (const juce::String& type, int channel, int parameter, int value)
    {
        channel = juce::jlimit (1, 16, channel);
        const auto number = juce::jlimit (0, 127, parameter);

        if (type == "Note")
            return juce::MidiMessage::noteOn (channel, number, (std::uint8_t) juce::jlimit (0, 127, value));
        if (type == "CC")
            return juce::MidiMessage::controllerEvent (channel, number, juce::jlimit (0, 127, value));
        if (type == "PW")
            return juce::MidiMessage::pitchWheel (channel, juce::jlimit (0, 16383, value));
        if (type == "PG")
            return juce::MidiMessage::programChange (channel, number);

        return std::nullopt;
    }

    int valueOf (const MidiEvent& event)
    {
        const auto& message = event.getMessage();
        const auto raw = message.getRawDataSize() > 2 ? message.getRawData()[2] & 0x7f : 0;
        return message.isNoteOnOrOff() || message.isController() ? raw : 0;
    }
} // namespace

std::optional<control::ModifierCondition> readModifierCondition (const juce::XmlElement& element)
{
    control::ModifierCondition read;

    if (! read.readXml (element))
        return std::nullopt;

    control::ModifierCondition writable;
    writable.parse (read.toString());
    return writable;
}

std::unique_ptr<juce::XmlElement> toXml (const StoredMidiEvent& stored)
{
    auto element = std::make_unique<juce::XmlElement> ("midi");
    const auto& event = stored.event;
    const auto& message = event.getMessage();

    const auto setKind = [&] (const char* type, std::optional<int> parameter)
    {
        element->setAttribute ("type", type);

        if (parameter)
            element->setAttribute ("parameter", "0x" + juce::String::toHexString (*parameter));
    };

    if (message.isNoteOnOrOff())
        setKind ("Note", message.getNoteNumber());
    else if (message.isController())
        setKind ("CC", event.getControllerNumber());
    else if (message.isPitchWheel())
        setKind ("PW", std::nullopt);
    else if (message.isProgramChange())
        setKind ("PG", message.getProgramChangeNumber());

    event.getCondition().writeXml (*element);
    const auto isSystem = message.getRawDataSize() < 1 || message.getRawData()[0] >= 0xf0;
    element->setAttribute ("channel", isSystem ? 0 : message.getChannel());
    element->setAttribute ("value", stored.anyValue ? juce::String ("%") : juce::String (valueOf (event)));
    return element;
}

std::optional<StoredMidiEvent> fromXml (const juce::XmlElement* element)
{
    if (element == nullptr || ! element->hasTagName ("midi"))
        return std::nullopt;

    const auto type = element->getStringAttribute ("type").trim();
    const auto valueText = element->getStringAttribute ("value").trim();
    const auto condition = readModifierCondition (*element);

    if (type.isEmpty() || ! condition)
        return std::nullopt;

    const auto anyValue = valueText.isEmpty() || (! valueText.startsWithIgnoreCase ("0x") && valueText.containsChar ('%'));
    const auto message = messageOf (type, parseNumber (element->getStringAttribute ("channel").trim()),
                                    parseNumber (element->getStringAttribute ("parameter").trim()), anyValue ? 0 : parseNumber (valueText));

    if (! message)
        return std::nullopt;

    StoredMidiEvent stored { MidiEvent (*message), anyValue };
    stored.event.setCondition (*condition);
    return stored;
}

} // namespace midi
