#pragma once

#include "base/core/Ref.h"
#include "mapping/control/KeyboardMappingPreset.h"

#include <functional>
#include <map>
#include <vector>

namespace control
{

/** The process-wide list of the keyboard presets in registration order, found by id and by name.
    Filled once at engine start; message thread apart from the creation. */
class KeyboardPresetRegistry
{
public:
    /** The registry, made on first call; null when called while it is being made. Any thread. */
    static KeyboardPresetRegistry* getInstance();
    /** Empties and deletes the registry. Message thread, at shutdown. */
    static void deleteInstance();

    /** Adds the eight built-in presets, each numbered by the next id of the counter shared with the
        other kinds of preset. */
    void registerBuiltInPresets (const std::function<lube::Id()>& nextId);

    /** Appended and indexed; a later preset of a name or id already known is listed but not found by it. */
    void add (core::Ref<KeyboardMappingPreset> preset);
    int size() const noexcept { return (int) presets.size(); }
    /** Null beyond the end. */
    KeyboardMappingPreset* get (int index) const;
    int indexOf (const KeyboardMappingPreset* preset) const;
    /** Null for the null id or an unknown one. */
    KeyboardMappingPreset* findById (lube::Id id) const;
    /** Null for the empty name or an unknown one. */
    KeyboardMappingPreset* findByName (const juce::String& name) const;
    void clear();

    /** Forgets the option editors of every preset: the learn windows that showed them are gone. */
    void clearOptionEditors();

private:
    std::vector<core::Ref<KeyboardMappingPreset>> presets;
    std::map<std::uint64_t, KeyboardMappingPreset*> byId;
    std::map<juce::String, KeyboardMappingPreset*> byName;
};

} // namespace control
