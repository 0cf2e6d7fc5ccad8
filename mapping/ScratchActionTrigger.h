#pragma once

#include "mapping/ActionTrigger.h"
#include "mapping/ValuePins.h"

namespace control
{

/** Sends a SetScratch command with all seven gesture pins, only when "input" fires: the gesture pins
    change together and one command must carry all of them. */
class ScratchActionTrigger : public ActionTrigger
{
public:
    ScratchActionTrigger();

    void process (mapping::ChipPin* changed) override;

protected:
    ControlAction buildAction (int actionType, const ControlAction& prototypeAction) const override;

private:
    mapping::LogicPin* const touch = new mapping::LogicPin (this);
    mapping::LogicPin* const move = new mapping::LogicPin (this);
    mapping::LogicPin* const usePosition = new mapping::LogicPin (this);
    mapping::DoublePin* const speed = new mapping::DoublePin (this);
    mapping::DoublePin* const position = new mapping::DoublePin (this);
    mapping::DoublePin* const timeStamp = new mapping::DoublePin (this);
    mapping::LogicPin* const shouldPitchBend = new mapping::LogicPin (this);
};

} // namespace control
