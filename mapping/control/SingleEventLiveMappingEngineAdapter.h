#pragma once

#include "mapping/EventMapping.h"
#include "mapping/PresetSettings.h"

namespace control
{

/** What a learn window offers the single-event engine: its preset list, and the options of the
    selected preset. */
class SingleEventLiveMappingEngineAdapter
{
public:
    virtual ~SingleEventLiveMappingEngineAdapter() = default;

    /** The window's preset list (its model), for the owner; may be null. */
    virtual void* getPresetList() = 0;
    virtual void eventCaptured (const Event& event) = 0;
    virtual void showMapping (const EventMapping& entry, const mapping::PresetSettings& options) = 0;
    /** False when no preset is selected. */
    virtual bool readOptions (mapping::PresetSettings& options) = 0;
    virtual bool hasPreferredPreset() { return false; }
    virtual void selectPreferredPreset() {}
};

} // namespace control
