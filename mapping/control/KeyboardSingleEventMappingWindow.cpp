/*
 * Adds one decision to the single-event window: the device chooser, already filled by the base
 * class, is revealed when there are at least two devices to choose from.
 */
#include "mapping/control/KeyboardSingleEventMappingWindow.h"

namespace control
{

KeyboardSingleEventMappingWindow::KeyboardSingleEventMappingWindow (SingleEventLiveMappingEngine& engine, mapping::PresetListModel& presets,
                                                                    const juce::String& title, const juce::String& message,
                                                                    const DeviceChoiceList& devices)
    : SingleEventMappingWindow (engine, presets, title, message, devices)
{
    if (devices.getNumChoices() > 1)
        showDeviceChooser();
}

} // namespace control
