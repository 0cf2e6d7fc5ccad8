/*
 * Extends the mapping layer's test chip in the constructor alone: one addPair call per action
 * kind, each with two separate new pins of the same type. In Wrappers.h, MappedTestChip wraps this
 * class and MappingTestChip wraps its base.
 */
#include "mapping/mapped/TestChip.h"

#include "mapping/ControlActionKindPin.h"

namespace mapped
{

TestChip::TestChip()
{
    addPair ("action", new control::NullaryActionKindPin (this), new control::NullaryActionKindPin (this), "Trigger");
    addPair ("logicAction", new control::LogicActionKindPin (this), new control::LogicActionKindPin (this), "SetLogic");
    addPair ("normalAction", new control::NormalActionKindPin (this), new control::NormalActionKindPin (this), "SetNormal");
    addPair ("polarAction", new control::PolarActionKindPin (this), new control::PolarActionKindPin (this), "SetPolar");
    addPair ("realAction", new control::RealActionKindPin (this), new control::RealActionKindPin (this), "SetReal");
}

} // namespace mapped
