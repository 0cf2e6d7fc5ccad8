#pragma once

#include "control/InputControls.h"
#include "control/OutputControls.h"

namespace control
{

/** Controls that both receive and report a value of their kind, sharing one Control base. */
class LogicValueControl : public LogicInputControl, public LogicOutputControl
{
public:
    LogicValueControl() : Control (ControlValue::Logic) {}
};

class IntegerValueControl : public IntegerInputControl, public IntegerOutputControl
{
public:
    IntegerValueControl() : Control (ControlValue::Integer) {}
};

/** Commands bound to one of these go through the control centre's take-over processing. */
class NormalValueControl : public NormalInputControl, public NormalOutputControl
{
public:
    NormalValueControl() : Control (ControlValue::Normal) {}

    NormalValueControl* asNormalValue() noexcept override { return this; }
};

class RealValueControl : public RealInputControl, public RealOutputControl
{
public:
    RealValueControl() : Control (ControlValue::Real) {}
};

class StringValueControl : public StringInputControl, public StringOutputControl
{
public:
    StringValueControl() : Control (ControlValue::String) {}
};

} // namespace control
