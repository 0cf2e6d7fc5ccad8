#pragma once

#include "mapping/mapped/Chip.h"

#include <map>

namespace mapped
{

/** Class names to prototype wrappers: `create` clones the prototype of a name. The first prototype
    registered under a name stays. */
class PrototypeFactory
{
public:
    void registerPrototype (Chip* prototype, const juce::String& key)
    {
        prototypes.emplace (key, core::Ref<Chip> (prototype));
    }

    /** Null for a name without prototype. */
    core::Ref<Chip> create (const juce::String& key) const
    {
        const auto found = prototypes.find (key);
        return found != prototypes.end() ? core::Ref<Chip> (found->second->clone()) : nullptr;
    }

    /** In ascending order. */
    void getNames (juce::StringArray& names) const
    {
        names.clear();

        for (const auto& entry : prototypes)
            names.add (entry.first);
    }

    int getCount() const noexcept { return (int) prototypes.size(); }

private:
    std::map<juce::String, core::Ref<Chip>> prototypes;
};

} // namespace mapped
