#pragma once

#include "lube/model/Id.h"

#include <juce_core/juce_core.h>

namespace control
{

/** A built-in way of mapping a controller's input to a control, known by its name. The kinds of
    preset (keyboard, MIDI) derive from it. */
class MappingPreset
{
public:
    MappingPreset (lube::Id presetId, const juce::String& presetName) : id (presetId), name (presetName) {}
    virtual ~MappingPreset() = default;

    lube::Id getId() const noexcept { return id; }
    const juce::String& getName() const noexcept { return name; }

private:
    const lube::Id id;
    const juce::String name;
};

} // namespace control
