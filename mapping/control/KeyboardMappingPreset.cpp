#include "mapping/control/KeyboardMappingPreset.h"

#include "mapping/mapped/GraphTemplates.h"

namespace control
{

KeyboardMappingPreset::KeyboardMappingPreset (const juce::String& presetName, lube::Id presetId, int targetKind,
                                              std::vector<Option> presetOptions)
    : MappingPreset (presetName, presetId, mapped::getGraphTemplate ("keyboard\\" + presetName + ".xml")),
      target (targetKind), options (std::move (presetOptions))
{
}

void KeyboardMappingPreset::storeOptions (mapping::PresetSettings& settings) const
{
    for (int i = 0; i < getNumOptions(); ++i)
    {
        const auto& object = options[(size_t) i].object;
        const auto* editor = getOptionEditor (i);

        if (object.isNotEmpty() && editor != nullptr)
            settings.setObjectParameters (object, editor->getValues());
    }
}

void KeyboardMappingPreset::loadOptions (const mapping::PresetSettings& settings)
{
    for (int i = 0; i < getNumOptions(); ++i)
    {
        const auto& object = options[(size_t) i].object;

        if (auto* editor = getOptionEditor (i); object.isNotEmpty() && editor != nullptr)
            editor->setValues (settings.getObjectParameters (object));
    }
}

mapping::MappingOptionEditor* KeyboardMappingPreset::createOptionEditor (int index)
{
    return juce::isPositiveAndBelow (index, getNumOptions()) ? options[(size_t) index].make() : nullptr;
}

} // namespace control
