#pragma once

#include "control/ControlState.h"
#include "mapping/RecordPin.h"

namespace control
{

/** Carries a published control state through a mapping graph (the state input of output mappings). */
class ControlStatePin : public mapping::RecordPin<ControlState>
{
public:
    using RecordPin::RecordPin;

    const ControlState& getState() const noexcept { return getRecord(); }
    void set (const ControlState& state) { setRecord (state, true); }
};

} // namespace control
