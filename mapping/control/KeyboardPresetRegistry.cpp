/*
 * Keeps the keyboard presets in one list that owns them, with two maps pointing into it by id and
 * by name. Registration appends to the list and fills both maps, and the lookups then read them
 * without changing anything, so the list and the maps have to be filled and emptied together. The
 * instance lives in a lazily made singleton at namespace scope.
 */
#include "mapping/control/KeyboardPresetRegistry.h"

#include "control/LazySingleton.h"
#include "mapping/control/DecButtonKeyboardPreset.h"
#include "mapping/control/DirectButtonKeyboardPreset.h"
#include "mapping/control/DirectIntegerButtonKeyboardPreset.h"
#include "mapping/control/HolderButtonKeyboardPreset.h"
#include "mapping/control/IncButtonKeyboardPreset.h"
#include "mapping/control/IncDecKeyboardPreset.h"
#include "mapping/control/TogglerButtonKeyboardPreset.h"
#include "mapping/control/TriggerButtonKeyboardPreset.h"

namespace control
{

namespace keyboard_preset_registry
{
LazySingleton<KeyboardPresetRegistry> singleton;

template <typename Preset>
core::Ref<KeyboardMappingPreset> make (const std::function<lube::Id()>& nextId)
{
    return core::Ref<KeyboardMappingPreset> (new Preset (nextId()));
}
} // namespace keyboard_preset_registry

KeyboardPresetRegistry* KeyboardPresetRegistry::getInstance()
{
    return keyboard_preset_registry::singleton.get();
}

void KeyboardPresetRegistry::deleteInstance()
{
    keyboard_preset_registry::singleton.destroy();
}

void KeyboardPresetRegistry::registerBuiltInPresets (const std::function<lube::Id()>& nextId)
{
    using namespace keyboard_preset_registry;
    // The order of these lines matters: nextId is called once per line, so it settles both a
    // preset's place in the list and its id. A line inserted in the middle shifts the ids handed
    // out after it.
    add (make<TriggerButtonKeyboardPreset> (nextId));
    add (make<HolderButtonKeyboardPreset> (nextId));
    add (make<TogglerButtonKeyboardPreset> (nextId));
    add (make<IncDecKeyboardPreset> (nextId));
    add (make<IncButtonKeyboardPreset> (nextId));
    add (make<DecButtonKeyboardPreset> (nextId));
    add (make<DirectButtonKeyboardPreset> (nextId));
    add (make<DirectIntegerButtonKeyboardPreset> (nextId));
}

void KeyboardPresetRegistry::add (core::Ref<KeyboardMappingPreset> preset)
{
    if (preset == nullptr)
        return;

    // emplace leaves an existing key alone, so of two presets with one name the first stays the
    // one that is found.
    byId.emplace (preset->getId().getValue(), preset.get());
    byName.emplace (preset->getName(), preset.get());
    // The move comes last because the two lines above still read the reference.
    presets.push_back (std::move (preset));
}

KeyboardMappingPreset* KeyboardPresetRegistry::get (int index) const
{
    return juce::isPositiveAndBelow (index, size()) ? presets[(size_t) index].get() : nullptr;
}

int KeyboardPresetRegistry::indexOf (const KeyboardMappingPreset* preset) const
{
    for (int i = 0; i < size(); ++i)
        if (presets[(size_t) i].get() == preset)
            return i;

    return -1;
}

KeyboardMappingPreset* KeyboardPresetRegistry::findById (lube::Id id) const
{
    const auto found = id.isNull() ? byId.end() : byId.find (id.getValue());
    return found != byId.end() ? found->second : nullptr;
}

KeyboardMappingPreset* KeyboardPresetRegistry::findByName (const juce::String& name) const
{
    const auto found = name.isEmpty() ? byName.end() : byName.find (name);
    return found != byName.end() ? found->second : nullptr;
}

void KeyboardPresetRegistry::clear()
{
    // The maps hold plain pointers to presets that the list keeps alive, so they are emptied
    // before it.
    byId.clear();
    byName.clear();
    presets.clear();
}

void KeyboardPresetRegistry::clearOptionEditors()
{
    for (auto& preset : presets)
        preset->clearOptionEditors();
}

} // namespace control
