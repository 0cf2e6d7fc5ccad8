#pragma once

#include "mapping/control/SingleEventMappingWindow.h"

namespace control
{

/** The keyboard's learn window: the target device is offered when the target's family has more
    than one device. Its message tells the key combination captured. */
class KeyboardSingleEventMappingWindow : public SingleEventMappingWindow
{
public:
    KeyboardSingleEventMappingWindow (SingleEventLiveMappingEngine& engine, mapping::PresetListModel& presets, const juce::String& title,
                                      const juce::String& message, const DeviceChoiceList& devices);
};

} // namespace control
