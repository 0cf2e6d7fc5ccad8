#pragma once

#include "mapping/midi/MidiEvent.h"

#include <optional>

namespace midi
{

/** An event as the mapping file keeps it: the event and whether it stands for any value of its
    control or for the one value its message carries. */
struct StoredMidiEvent
{
    MidiEvent event;
    bool anyValue = false;
};

/** The "midi" element: "type" (Note, CC, PW or PG), "parameter" in hexadecimal, "modifiers" when
    there is a condition, "channel", and "value" ("%" for any value). */
std::unique_ptr<juce::XmlElement> toXml (const StoredMidiEvent& stored);

/** The element's "modifiers" condition as it will be written back: a token for a channel of
    another kind reads but has no text, so it is dropped here rather than kept in a layer that no
    file can name. Nothing when the text does not parse. */
std::optional<control::ModifierCondition> readModifierCondition (const juce::XmlElement& element);

/** Reads a "midi" element; nothing for another element, an unknown type or modifiers that do not
    parse. Numbers are decimal or "0x" hexadecimal, saturated, then clamped to what the message
    kind takes. The event comes back plain, as a reader builds it. */
std::optional<StoredMidiEvent> fromXml (const juce::XmlElement* element);

} // namespace midi
