#pragma once

#include "mapping/control/SingleEventMappingWindow.h"

namespace midi
{

/** The learn window of one MIDI event: the presets that suit the event moved last, their options,
    an optional name and, when the target's family has several devices, the target device. */
class MidiLiveSingleEventMappingWindow : public control::SingleEventMappingWindow
{
public:
    MidiLiveSingleEventMappingWindow (control::SingleEventLiveMappingEngine& engine, mapping::PresetListModel& presets,
                                      const juce::String& title, const juce::String& message, const control::DeviceChoiceList& devices);
};

} // namespace midi
