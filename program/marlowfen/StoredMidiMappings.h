#pragma once

#include "mapping/ChipPinListener.h"
#include "mapping/control/ControllerMappingListener.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "services/settings/ControllerMappingPropertyValue.h"

#include <map>
#include <vector>

namespace settings
{
class SettingsManager;
}

namespace midi
{
class MidiSetup;
}

namespace marlowfen_program
{

/** Which MIDI devices drive the program, and through which controller, from one run to the next.
    Made with the set-up and before the devices are scanned: the stored slots become the set-up's
    mappings, so a device that shows up again finds its controller. From then on every change of the
    set-up's table, or of a mapping's controller, devices or switches, is written back to the slots.
    Needs the MIDI controller list when there are slots to restore. Message thread. */
class StoredMidiMappings : private mapping::ChipPinListener, private control::ControllerMappingListener
{
public:
    /** Both outlive this. */
    StoredMidiMappings (settings::SettingsManager& settings, midi::MidiSetup& setup);
    ~StoredMidiMappings() override;

    /** Writes the set-up's mappings to the slots now. */
    void store();

private:
    void restore (const settings::ControllerMappingPropertyValue& slot);
    /** Listens to the mappings the set-up holds now, and to no others. */
    void hearMappings();
    void stopHearing();
    void pinChanged (mapping::ChipPin* pin) override;
    void controllerChanged (control::ControllerMappingBase* mapping, core::Ref<control::Controller> controller) override;
    static std::vector<mapping::ChipPin*> pinsOf (const midi::MidiControllerMapping& mapping);

    settings::SettingsManager& settings;
    midi::MidiSetup& setup;
    std::vector<core::Ref<midi::MidiControllerMapping>> heard;
    // The mapping owns the meaning of a slot's third flag: it is kept as stored, by input device.
    std::map<juce::String, bool> forcedByDevice;
    bool restored = false;
};

} // namespace marlowfen_program
