#pragma once

#include "mapping/MappingSet.h"

#include <vector>

namespace control
{

class ControlCenter;
class EventMapping;

/** The set that turns published control states into a device's feedback. */
class OutputMappingSet : public MappingSet
{
public:
    explicit OutputMappingSet (ControlCenter& centre) : controlCenter (centre) {}

    /** Receives the input set's entries before the controller mapping saves. */
    virtual void setInputMappingTable (const std::vector<EventMapping>&) {}

    /** A device event by name: "Startup" once a controller's output mappings are read, "Shutdown"
        before they are cleared. Sets whose devices play sequences on them override it. */
    virtual void playDeviceEvent (const juce::String&) {}

    ControlCenter& getControlCenter() const noexcept { return controlCenter; }

private:
    ControlCenter& controlCenter;
};

} // namespace control
