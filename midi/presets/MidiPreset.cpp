/*
 * Decides whether a learned MIDI message suits a preset and brings stored parameters into the form
 * the preset's graph takes. limitParameters works on a copy: old first repeats are read first,
 * ranges then clamp or drop values through limit and limitNumber, fixed values overwrite what is
 * there, and derive runs last on the result. The description is const, so these methods share no
 * changing state.
 */
#include "midi/presets/MidiPreset.h"

#include "midi/presets/MidiGraphTemplates.h"

#include <cmath>

namespace midi
{

// The base class is initialised before the member, so d.name is read while d is still whole and d
// is moved from afterwards.
MidiPreset::MidiPreset (lube::Id id, Description d) : MidiMappingPreset (id, d.name), description (std::move (d)) {}

juce::String MidiPreset::getGraphTemplate() const
{
    return getMidiGraphTemplate (description.templateFile);
}

bool MidiPreset::accepts (const MidiEvent& event, int controlKind) const
{
    if (controlKind != description.targetKind || isSequencePreset())
        return false;

    const auto& message = event.getMessage();

    switch (description.eventClass)
    {
        case PresetEventClass::programChange: return message.isProgramChange();
        case PresetEventClass::note:          return message.isNoteOnOrOff();
        case PresetEventClass::continuous:    return message.isController() || message.isPitchWheel();
    }

    return false;
}

std::optional<double> MidiPreset::limitNumber (const ParameterRange& range, const juce::String& text)
{
    // Keeps out words such as "nan". Text such as "1e999" passes here, which is why the parsed
    // number is still tested for being finite.
    if (! text.containsOnly ("0123456789.-+eE") || text.isEmpty())
        return std::nullopt;

    const auto value = text.getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    if (range.zeroAllowed && value == 0)
        return 0.0;

    // Rounding can step over a fractional bound, so the result is clamped again: with a maximum of
    // 2.5, 9 becomes 2.5, rounds to 3 and returns to 2.5.
    const auto limited = juce::jlimit (range.minimum, range.maximum, value);
    return range.whole ? juce::jlimit (range.minimum, range.maximum, std::round (limited)) : limited;
}

std::optional<juce::String> MidiPreset::limit (const ParameterRange& range, const juce::String& text)
{
    const auto tokens = juce::StringArray::fromTokens (text.trim(), " \t", {});

    // A wrong count rejects the whole value. Two blanks in a row give an empty token, so "1  2"
    // counts as three.
    if (tokens.size() != range.numbers)
        return std::nullopt;

    juce::StringArray limited;

    for (const auto& token : tokens)
    {
        const auto value = limitNumber (range, token);

        if (! value)
            return std::nullopt;

        limited.add (range.whole ? juce::String (juce::roundToInt (*value)) : juce::String (*value));
    }

    return limited.joinIntoString (" ");
}

namespace midi_preset
{
/** Older files stored a first repeat of 0 for "after the repeat time", which the editor's range
    (from 1 ms) no longer holds: read as 1 ms, such a mapping would repeat at once. */
void readFirstRepeatOfZeroAsTheRepeatTime (MidiPreset::Parameters& stored)
{
    const auto object = stored.find ("metronom");

    if (object == stored.end())
        return;

    auto& ports = object->second;
    const auto first = ports.find ("Start Time"), repeat = ports.find ("Repeat Time");

    if (first != ports.end() && repeat != ports.end() && first->second.trim() == "0")
        first->second = repeat->second;
}
} // namespace midi_preset

MidiPreset::Parameters MidiPreset::limitParameters (const Parameters& stored) const
{
    auto limited = stored;
    // Must come before the ranges: a minimum of 1 would turn the "0" into "1", and the old meaning
    // could no longer be recognised.
    midi_preset::readFirstRepeatOfZeroAsTheRepeatTime (limited);

    for (const auto& range : description.ranges)
    {
        const auto object = limited.find (range.object);

        if (object == limited.end())
            continue;

        auto& ports = object->second;

        if (const auto port = ports.find (range.port); port != ports.end())
        {
            if (const auto value = limit (range, port->second))
                port->second = *value;
            else
                ports.erase (port);
        }
    }

    // The brackets create missing objects and ports, so fixed values arrive even when nothing was
    // stored.
    for (const auto& [object, ports] : description.fixed)
        for (const auto& [port, value] : ports)
            limited[object][port] = value;

    // Derived values are not clamped again.
    if (description.derive != nullptr)
        description.derive (limited);

    return limited;
}

} // namespace midi
