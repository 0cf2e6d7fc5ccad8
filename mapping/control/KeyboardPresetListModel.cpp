/*
 * Fills the list with the registry's presets that fit the kind of control the entry's first
 * command addresses.
 */
#include "mapping/control/KeyboardPresetListModel.h"

#include "control/ControlCenter.h"
#include "mapping/control/KeyboardPresetRegistry.h"

namespace control
{

KeyboardPresetListModel::KeyboardPresetListModel (ControlCenter& controlCenter, const EventMapping& mappingEntry)
    : centre (controlCenter), entry (mappingEntry)
{
    refresh();
}

void KeyboardPresetListModel::refresh()
{
    const auto* command = entry.getFirstCommand();
    // Without a command the target is -1, and the loop below then lets no preset through, so the
    // list is empty.
    const auto target = command != nullptr ? mapping::MappingPreset::targetKindOfValueKind (centre.getControlKind (command->getAddress())) : -1;
    std::vector<core::Ref<mapping::MappingPreset>> presets;

    if (auto* registry = KeyboardPresetRegistry::getInstance())
        for (int i = 0; i < registry->size(); ++i)
            if (auto* preset = registry->get (i); target >= 0 && preset->getTargetKind() == target && ! preset->requiresPresetText())
                presets.emplace_back (preset);

    setPresets (std::move (presets));
}

void KeyboardPresetListModel::selectSettings (const mapping::PresetSettings& options)
{
    // Refreshed first, so that the preset is looked up in a current list.
    refresh();
    selectPresetFor (options, true);
}

} // namespace control
