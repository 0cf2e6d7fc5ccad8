/*
 * Builds on the single-event window and adds one decision: the device chooser is shown only from
 * two choices upwards, since with none or one there is nothing to choose.
 */
#include "midi/editors/MidiLiveSingleEventMappingWindow.h"

namespace midi
{

MidiLiveSingleEventMappingWindow::MidiLiveSingleEventMappingWindow (control::SingleEventLiveMappingEngine& engine,
                                                                    mapping::PresetListModel& presets, const juce::String& title,
                                                                    const juce::String& message, const control::DeviceChoiceList& devices)
    : SingleEventMappingWindow (engine, presets, title, message, devices)
{
    if (devices.getNumChoices() > 1)
        showDeviceChooser();
}

} // namespace midi
