/*
 * Adapts the generic setValue of an input control to one typed setter per value kind. Each class
 * fixes its kind in the constructor, unpacks the matching payload in setValue and passes it to a
 * pure virtual that the concrete control implements. Controlled::handleCommand reaches these
 * through asInput, after it has checked that the action fits the command's kind.
 */
#pragma once

#include "control/Control.h"

namespace control
{

/** Typed input controls: each takes its kind's payload out of a value and calls its typed setter. */
class TriggerInputControl : public InputControl
{
public:
    // Control is a virtual base, so the most derived class initialises it. A concrete control uses
    // Control's default constructor unless it names Control itself, and the kind given here to
    // Control then has no effect.
    TriggerInputControl() : Control (ControlValue::Trigger), InputControl (ControlValue::Trigger) {}
    /** Called on every setValue, whatever the value. */
    virtual void trigger() = 0;
    void setValue (const ControlValue&) override { trigger(); }
};

class LogicInputControl : public InputControl
{
public:
    LogicInputControl() : Control (ControlValue::Logic), InputControl (ControlValue::Logic) {}
    virtual void setLogic (bool value) = 0;
    // The payload getter must match the kind given in the constructor, because nothing here checks
    // which kind v holds.
    void setValue (const ControlValue& v) override { setLogic (v.getLogic()); }
};

class IntegerInputControl : public InputControl
{
public:
    IntegerInputControl() : Control (ControlValue::Integer), InputControl (ControlValue::Integer) {}
    virtual void setInteger (int value) = 0;
    void setValue (const ControlValue& v) override { setInteger (v.getInteger()); }
};

class NormalInputControl : public InputControl
{
public:
    NormalInputControl() : Control (ControlValue::Normal), InputControl (ControlValue::Normal) {}
    // The value arrives as it was stored, with no clamping at this level, so an implementation
    // that needs a range must enforce it.
    virtual void setNormal (double value) = 0;
    void setValue (const ControlValue& v) override { setNormal (v.getNormal()); }
};

class PolarInputControl : public InputControl
{
public:
    PolarInputControl() : Control (ControlValue::Polar), InputControl (ControlValue::Polar) {}
    virtual void setPolar (double value) = 0;
    void setValue (const ControlValue& v) override { setPolar (v.getPolar()); }
};

class RealInputControl : public InputControl
{
public:
    RealInputControl() : Control (ControlValue::Real), InputControl (ControlValue::Real) {}
    virtual void setReal (double value) = 0;
    void setValue (const ControlValue& v) override { setReal (v.getReal()); }
};

class ScratchInputControl : public InputControl
{
public:
    ScratchInputControl() : Control (ControlValue::Scratch), InputControl (ControlValue::Scratch) {}
    // The reference is meant for the duration of the call: an implementation that needs the data
    // later must copy it.
    virtual void setScratch (const ControlValue::ScratchData& value) = 0;
    void setValue (const ControlValue& v) override { setScratch (v.getScratch()); }
};

class StringInputControl : public InputControl
{
public:
    StringInputControl() : Control (ControlValue::String), InputControl (ControlValue::String) {}
    virtual void setString (const juce::String& value) = 0;

    /** An unset text arrives as the empty text. */
    void setValue (const ControlValue& v) override
    {
        const auto* s = v.getString();
        setString (s != nullptr ? *s : juce::String());
    }
};

} // namespace control
