#pragma once

#include "base/core/Clonable.h"

#include <cstdint>

namespace control
{

/** An input event of a controller (a key press, a MIDI message). Two events are the same event when
    their keys are equal: a press and its release share a key. */
class Event : public core::Clonable<Event>
{
public:
    virtual std::uint32_t getKey() const = 0;

    bool isSameEvent (const Event& other) const { return getKey() == other.getKey(); }
};

} // namespace control
