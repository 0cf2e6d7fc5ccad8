#pragma once

#include "control/Control.h"

namespace control
{

/** Typed output controls: each stores its typed getter's result with the kind's setter (so a Normal result
    is clamped to 0..1). There are no Trigger, Polar or Scratch outputs: those commands are input-only. */
class LogicOutputControl : public OutputControl
{
public:
    LogicOutputControl() : Control (ControlValue::Logic), OutputControl (ControlValue::Logic) {}
    virtual bool getLogic() = 0;
    void getValue (ControlValue& v) override { v.setLogic (getLogic()); }
};

class IntegerOutputControl : public OutputControl
{
public:
    IntegerOutputControl() : Control (ControlValue::Integer), OutputControl (ControlValue::Integer) {}
    virtual int getInteger() = 0;
    void getValue (ControlValue& v) override { v.setInteger (getInteger()); }
};

class NormalOutputControl : public OutputControl
{
public:
    NormalOutputControl() : Control (ControlValue::Normal), OutputControl (ControlValue::Normal) {}
    virtual double getNormal() = 0;
    void getValue (ControlValue& v) override { v.setNormal (getNormal()); }
};

class RealOutputControl : public OutputControl
{
public:
    RealOutputControl() : Control (ControlValue::Real), OutputControl (ControlValue::Real) {}
    virtual double getReal() = 0;
    void getValue (ControlValue& v) override { v.setReal (getReal()); }
};

class StringOutputControl : public OutputControl
{
public:
    StringOutputControl() : Control (ControlValue::String), OutputControl (ControlValue::String) {}
    virtual juce::String getString() = 0;
    void getValue (ControlValue& v) override { v.setString (getString()); }
};

} // namespace control
