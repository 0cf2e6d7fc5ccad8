/*
 * Builds control commands that carry a single value, with one template serving six value kinds. A
 * struct from action_kinds supplies the pin class, the kind constant, the pin name and the
 * factory. The constructor registers the pin, and buildAction later reads it and wraps the value
 * through the struct's make. The template has no process of its own, so ActionTrigger governs when
 * a command goes out.
 */
#pragma once

#include "mapping/ActionTrigger.h"
#include "mapping/ModPin.h"
#include "mapping/ValuePins.h"

namespace control
{

/** A trigger of one value kind with one value pin. `Kind` gives the value pin's class (`Pin`), the
    value kind (`kind`), the pin's name (`pinName`) and `static ControlValue make (value)`.
    The command keeps the prototype's take-over stamp. */
template <typename Kind>
class ValueActionTrigger : public ActionTrigger
{
public:
    // The kind is a template argument here, so Kind::kind must be a compile-time constant.
    ValueActionTrigger() : ActionTrigger (new ActionKindPinOf<Kind::kind> (this))
    {
        // Member initialisers run before this body, so value already exists and can supply its own
        // default text.
        addInput (Kind::pinName, value, value->defaultString());
    }

    const typename Kind::Pin& getValuePin() const noexcept { return *value; }

protected:
    ControlAction buildAction (int actionType, const ControlAction& prototypeAction) const override
    {
        return ControlAction (actionType, Kind::make (value->get()), prototypeAction.getStamp());
    }

private:
    typename Kind::Pin* const value = new typename Kind::Pin (this);
};

namespace action_kinds
{

// The template looks these four members up by name: a further kind must offer them all, and its
// make must accept what the pin's get returns.
struct Logic
{
    using Pin = mapping::LogicPin;
    static constexpr int kind = ControlValue::Logic;
    static constexpr const char* pinName = "logic";
    static ControlValue make (bool value) { return ControlValue::logic (value); }
};

struct Integer
{
    using Pin = mapping::IntPin;
    static constexpr int kind = ControlValue::Integer;
    static constexpr const char* pinName = "integer";
    static ControlValue make (int value) { return ControlValue::integer (value); }
};

// NormalPin holds a float, so make receives single precision: 0.1 arrives as about 0.1000000015.
struct Normal
{
    using Pin = mapping::NormalPin;
    static constexpr int kind = ControlValue::Normal;
    static constexpr const char* pinName = "normal";
    static ControlValue make (double value) { return ControlValue::normal (value); }
};

// PolarPin and DoublePin both hold doubles but are different classes, so neither feeds the other.
struct Polar
{
    using Pin = mapping::PolarPin;
    static constexpr int kind = ControlValue::Polar;
    static constexpr const char* pinName = "polar";
    static ControlValue make (double value) { return ControlValue::polar (value); }
};

struct Real
{
    using Pin = mapping::DoublePin;
    static constexpr int kind = ControlValue::Real;
    static constexpr const char* pinName = "real";
    static ControlValue make (double value) { return ControlValue::real (value); }
};

struct Modifier
{
    using Pin = mapping::ModPin;
    static constexpr int kind = ControlValue::Modifier;
    static constexpr const char* pinName = "modifier";
    static ControlValue make (int value) { return ControlValue::modifier (value); }
};

} // namespace action_kinds

using LogicActionTrigger = ValueActionTrigger<action_kinds::Logic>;
using IntegerActionTrigger = ValueActionTrigger<action_kinds::Integer>;
using NormalActionTrigger = ValueActionTrigger<action_kinds::Normal>;
using PolarActionTrigger = ValueActionTrigger<action_kinds::Polar>;
using RealActionTrigger = ValueActionTrigger<action_kinds::Real>;
using ModifierActionTrigger = ValueActionTrigger<action_kinds::Modifier>;

} // namespace control
