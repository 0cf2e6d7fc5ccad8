#pragma once

#include "mapping/Event.h"
#include "mapping/PresetSettings.h"

#include <memory>
#include <vector>

namespace control
{

/** What a sequence learn window offers the sequence engine. */
class EventSequenceLiveMappingEngineAdapter
{
public:
    using Events = std::vector<std::unique_ptr<Event>>;

    virtual ~EventSequenceLiveMappingEngineAdapter() = default;

    virtual void setListening (bool on) = 0;
    virtual void showEvents (const Events& events) = 0;
    /** The events captured so far, as clones; whether they may be applied. */
    virtual bool getCapturedSequence (Events& events) = 0;
    virtual void showOptions (const mapping::PresetSettings& options) = 0;
    /** False when no preset is selected. */
    virtual bool readOptions (mapping::PresetSettings& options) = 0;
    virtual void* getPresetList() = 0;
};

} // namespace control
