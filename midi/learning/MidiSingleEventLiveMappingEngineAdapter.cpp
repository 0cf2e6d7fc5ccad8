/*
 * Refreshes the preset list when the captured event is a MIDI one, passing over other kinds, and
 * reads the selected preset's settings back for the engine.
 */
#include "midi/learning/MidiSingleEventLiveMappingEngineAdapter.h"

namespace midi
{

void MidiSingleEventLiveMappingEngineAdapter::eventCaptured (const control::Event& event)
{
    const auto* midiEvent = dynamic_cast<const MidiEvent*> (&event);

    if (midiEvent == nullptr)
        return;

    presets.refreshForEvent (*midiEvent);
}

bool MidiSingleEventLiveMappingEngineAdapter::readOptions (mapping::PresetSettings& settings)
{
    return presets.writeSelectedSettings (settings);
}

} // namespace midi
