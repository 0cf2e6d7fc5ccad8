/*
 * Translates between the engine's list of events and the table's rows, using the selected preset's
 * event names as the link. Names have to be in the table before rows can be assigned to them.
 */
#include "midi/learning/MidiEventSequenceLiveMappingEngineAdapter.h"

namespace midi
{

void MidiEventSequenceLiveMappingEngineAdapter::presetChanged (const mapping::MappingPreset* preset)
{
    // A null preset leaves the table without group controls.
    rows.resetGroupControls();

    for (int i = 0; preset != nullptr && i < preset->getNumEvents(); ++i)
        rows.addGroupControlName (preset->getEventName (i));
}

void MidiEventSequenceLiveMappingEngineAdapter::showEvents (const Events& events)
{
    rows.resetEvents();
    presetChanged (presets.getSelectedPreset());

    for (const auto& event : events)
        if (const auto* midiEvent = dynamic_cast<const MidiEvent*> (event.get()))
            rows.addEvent (*midiEvent);

    const auto& names = rows.getGroupControlNames();

    // Pairs by place and stops at the shorter list: two events and three names fill rows 0 and 1.
    for (int row = 0; row < juce::jmin ((int) events.size(), names.size()); ++row)
        rows.assign (row, names[row]);
}

bool MidiEventSequenceLiveMappingEngineAdapter::getCapturedSequence (Events& events)
{
    events.clear();
    const auto* preset = presets.getSelectedPreset();

    if (preset == nullptr || ! rows.isComplete())
        return false;

    // Follows the preset, not the rows: if row 0 stands for the second event, it comes out second.
    // One missing event empties the whole result.
    for (int i = 0; i < preset->getNumEvents(); ++i)
    {
        auto event = rows.getEventForControl (preset->getEventName (i));

        if (event == nullptr)
        {
            events.clear();
            return false;
        }

        events.push_back (std::move (event));
    }

    return true;
}

bool MidiEventSequenceLiveMappingEngineAdapter::readOptions (mapping::PresetSettings& settings)
{
    return presets.writeSelectedSettings (settings);
}

} // namespace midi
