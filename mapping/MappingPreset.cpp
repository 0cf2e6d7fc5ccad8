/*
 * Creates option editors on demand, keeps them by index and owns them until they are cleared.
 * Filling settings ties them to this preset and calls storeOptions only once an editor has been
 * created.
 */
#include "mapping/MappingPreset.h"

#include "control/ControlValue.h"

namespace mapping
{

MappingPreset::MappingPreset (const juce::String& presetName, lube::Id presetId, const juce::String& templateText)
    : control::MappingPreset (presetId, presetName), graphTemplate (templateText)
{
}

MappingPreset::~MappingPreset() = default;

MappingOptionEditor* MappingPreset::getOrCreateOptionEditor (int index)
{
    if (index < 0)
        return nullptr;

    // Asking for index 2 first makes three places, with 0 and 1 left null until requested.
    while ((int) editors.size() <= index)
        editors.emplace_back();

    auto& place = editors[(size_t) index];

    // A null result is not remembered: the next request for this index calls createOptionEditor
    // again.
    if (place == nullptr)
        place.reset (createOptionEditor (index));

    return place.get();
}

// Never creates an editor, so an index within range can still give null.
MappingOptionEditor* MappingPreset::getOptionEditor (int index) const
{
    return juce::isPositiveAndBelow (index, (int) editors.size()) ? editors[(size_t) index].get() : nullptr;
}

void MappingPreset::clearOptionEditors()
{
    // Editors are destroyed from the last index to the first.
    while (! editors.empty())
        editors.pop_back();
}

void MappingPreset::fillSettings (PresetSettings& settings) const
{
    settings.setPreset (this);
    settings.clearParameters();

    if (getNumCreatedOptionEditors() > 0)
        storeOptions (settings);
}

int MappingPreset::targetKindOfValueKind (int valueKind)
{
    switch (valueKind)
    {
        case control::ControlValue::Trigger:  return triggerTarget;
        case control::ControlValue::Logic:    return logicTarget;
        case control::ControlValue::Integer:  return integerTarget;
        case control::ControlValue::Normal:   return normalTarget;
        case control::ControlValue::Polar:    return polarTarget;
        case control::ControlValue::Modifier: return modifierTarget;
        // Any other kind gives -1, which callers must check for.
        default:                              return -1;
    }
}

} // namespace mapping
