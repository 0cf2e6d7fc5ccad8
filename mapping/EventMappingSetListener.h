#pragma once

namespace control
{

class EventMappingSet;

/** Told after every change of a mapping set's entries (add, remove, clear, load, options, names). */
class EventMappingSetListener
{
public:
    virtual ~EventMappingSetListener() = default;
    virtual void mappingsChanged (EventMappingSet* set) = 0;
};

} // namespace control
