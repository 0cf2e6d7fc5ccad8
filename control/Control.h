#pragma once

#include "base/core/RefCounted.h"
#include "control/ControlValue.h"

namespace control
{

class InputControl;
class OutputControl;
class NormalValueControl;

/** The object through which a registered command reaches its owner's state: an input control receives
    new values, an output control reports the current one, a value control does both.
    Shared through core::Ref; called on the message thread. */
class Control : public core::RefCounted
{
public:
    explicit Control (int valueKind) noexcept : kind (valueKind) {}
    ~Control() override = default;

    int getKind() const noexcept { return kind; }

    // What the control is, asked for every command dispatched: a virtual call where a cross-cast
    // through the virtual base cost a walk of the type information.
    virtual InputControl* asInput() noexcept { return nullptr; }
    virtual OutputControl* asOutput() noexcept { return nullptr; }
    virtual NormalValueControl* asNormalValue() noexcept { return nullptr; }

private:
    const int kind;
};

/** Marker bases: a control is recognised as an input or an output by these. */
class InputControlBase
{
public:
    virtual ~InputControlBase() = default;
};

class OutputControlBase
{
public:
    virtual ~OutputControlBase() = default;
};

class InputControl : public virtual Control, public InputControlBase
{
public:
    explicit InputControl (int valueKind) : Control (valueKind) {}

    /** Takes the payload of the control's kind out of the value; the kind is not checked. */
    virtual void setValue (const ControlValue& value) = 0;

    /** Takes a value that names the state to be in (see ControlAction::setsState); the same as
        setValue unless the control's setter reads presses and releases. */
    virtual void setState (const ControlValue& value) { setValue (value); }

    InputControl* asInput() noexcept override { return this; }
};

class OutputControl : public virtual Control, public OutputControlBase
{
public:
    explicit OutputControl (int valueKind) : Control (valueKind) {}

    virtual void getValue (ControlValue& value) = 0;

    OutputControl* asOutput() noexcept override { return this; }
};

} // namespace control
