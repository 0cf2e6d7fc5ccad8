/*
 * Collects a scratch gesture on seven pins and packs it into one command. Gesture pins merely
 * store what they receive; process calls send when input changes, and buildAction copies the pins'
 * current values.
 */
#include "mapping/ScratchActionTrigger.h"

namespace control
{

ScratchActionTrigger::ScratchActionTrigger() : ActionTrigger (new ScratchActionKindPin (this))
{
    addInput ("touch", touch, "off");
    addInput ("move", move, "off");
    addInput ("usePosition", usePosition, "off");
    addInput ("speed", speed, "1");
    addInput ("position", position, "0");
    addInput ("timeStamp", timeStamp, "0");
    addInput ("should Pitch Bend", shouldPitchBend, "off");
}

void ScratchActionTrigger::process (mapping::ChipPin* changed)
{
    // A gesture pin's change ends here, so the whole gesture must be stored before input fires.
    if (changed == input)
        send();
}

ControlAction ScratchActionTrigger::buildAction (int actionType, const ControlAction& prototypeAction) const
{
    ControlValue::ScratchData data;
    data.touch = touch->get();
    data.move = move->get();
    data.usePosition = usePosition->get();
    data.position = position->get();
    data.timeStamp = timeStamp->get();
    data.shouldPitchBend = shouldPitchBend->get();
    data.speed = speed->get();
    // The action's stamp comes from the prototype; timeStamp travels separately inside the data.
    return ControlAction (actionType, ControlValue::scratch (data), prototypeAction.getStamp());
}

} // namespace control
