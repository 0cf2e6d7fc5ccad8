#pragma once

#include "base/core/Ref.h"
#include "base/core/RefCounted.h"

#include <juce_core/juce_core.h>

#include <map>

namespace program
{

/** Named objects shared program-wide, kept from start-up to shut-down. Message thread. */
class ObjectRegistry
{
public:
    /** Replaces an object of the same name. */
    void add (const juce::String& name, core::Ref<core::RefCounted> object) { objects[name] = std::move (object); }

    /** Null when none has the name. */
    core::Ref<core::RefCounted> find (const juce::String& name) const
    {
        const auto found = objects.find (name);
        return found != objects.end() ? found->second : nullptr;
    }

private:
    std::map<juce::String, core::Ref<core::RefCounted>> objects;
};

} // namespace program
