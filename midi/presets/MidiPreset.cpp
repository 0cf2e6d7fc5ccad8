#include "midi/presets/MidiPreset.h"

#include "midi/presets/MidiGraphTemplates.h"

#include <cmath>

namespace midi
{

MidiPreset::MidiPreset (lube::Id id, Description d) : MidiMappingPreset (id, d.name), description (std::move (d)) {}

juce::String MidiPreset::getGraphTemplate() const
{
    return getMidiGraphTemplate (description.templateFile);
}

bool MidiPreset::accepts (const MidiEvent& event, int controlKind) const
{
    if (controlKind != description.targetKind)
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

std::optional<juce::String> MidiPreset::limit (const ParameterRange& range, const juce::String& text) const
{
    const auto trimmed = text.trim();

    if (! trimmed.containsOnly ("0123456789.-+eE") || trimmed.isEmpty())
        return std::nullopt;

    const auto value = trimmed.getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    if (range.zeroAllowed && value == 0)
        return juce::String ("0");

    return juce::String (juce::jlimit (range.minimum, range.maximum, value));
}

mapping::PresetSettings::Parameters MidiPreset::limitParameters (const mapping::PresetSettings::Parameters& stored) const
{
    auto limited = stored;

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

    for (const auto& [object, ports] : description.fixed)
        for (const auto& [port, value] : ports)
            limited[object][port] = value;

    return limited;
}

} // namespace midi
