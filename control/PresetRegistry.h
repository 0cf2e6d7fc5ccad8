#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

namespace control
{

/** The presets of one kind in the order they were added, and found by name (the first added of a
    name wins). Filled and emptied on the message thread. */
template <typename Preset>
class PresetRegistry
{
public:
    void add (std::unique_ptr<Preset> preset)
    {
        byName.emplace (preset->getName(), preset.get());
        presets.push_back (std::move (preset));
    }

    int getNumPresets() const noexcept { return (int) presets.size(); }
    Preset* getPreset (int index) const { return juce::isPositiveAndBelow (index, getNumPresets()) ? presets[(size_t) index].get() : nullptr; }

    Preset* findByName (const juce::String& name) const
    {
        const auto found = byName.find (name);
        return found != byName.end() ? found->second : nullptr;
    }

    void clear()
    {
        byName.clear();
        presets.clear();
    }

private:
    std::vector<std::unique_ptr<Preset>> presets;
    std::map<juce::String, Preset*> byName;
};

} // namespace control
