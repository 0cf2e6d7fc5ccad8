/*
 * Lets an owner's plain methods serve as controls: an adapter stores the owner's address and
 * pointers to its methods, and its overridden virtual call runs the stored method at once, on the
 * calling thread. Setters and getters pass values through unchanged, so range checks and locking
 * are left to the owner or the caller. Input, output and two-way forms differ only in which
 * pointers they hold, and each passes its value kind to Control on construction.
 */
#pragma once

#include "control/ValueControls.h"

namespace control
{

/** Controls bound to an owner's member functions: a setter, a getter, or both. The owner must outlive
    the control's command table entry (a Controlled deletes its table first). Message thread. */

template <typename T>
class TriggerMethodInputControl : public TriggerInputControl
{
public:
    // Control is initialised here although it is no direct base, which C++ allows only for a
    // virtual base. The most derived class constructs such a base, so each concrete control has to
    // name its own kind. Both pointers are stored unchecked and must be non-null by the time
    // trigger runs.
    TriggerMethodInputControl (T* ownerObject, void (T::*method)())
        : Control (ControlValue::Trigger), owner (ownerObject), member (method) {}

    // The brackets around owner->*member are needed, because a call binds tighter than ->*. If the
    // method is virtual, the owner's override runs.
    void trigger() override { (owner->*member)(); }

private:
    T* owner;
    void (T::*member)();
};

// One template per kind and direction; the macros only spare writing the same class thirteen times.
#define CALDERWAVE_METHOD_INPUT(Name, Base, Arg, Kind, Setter)                                          \
    template <typename T>                                                                              \
    class Name : public Base                                                                           \
    {                                                                                                  \
    public:                                                                                            \
        Name (T* ownerObject, void (T::*method)(Arg)) : Control (Kind), owner (ownerObject), set (method) {} \
        void Setter (Arg value) override { (owner->*set)(value); }                                     \
    private:                                                                                           \
        T* owner;                                                                                      \
        void (T::*set)(Arg);                                                                           \
    };

// In each row the base, argument type, kind and setter name must agree. Normal, Polar and Real all
// carry a double, so a row with the wrong one of these kinds would still compile. The first row
// yields a class whose setLogic (true) calls the owner's stored method with true. The owner's
// method must match the row's signature exactly: the integer row takes a method with an int
// parameter, not a double.
CALDERWAVE_METHOD_INPUT (LogicMethodInputControl, LogicInputControl, bool, ControlValue::Logic, setLogic)
CALDERWAVE_METHOD_INPUT (IntegerMethodInputControl, IntegerInputControl, int, ControlValue::Integer, setInteger)
CALDERWAVE_METHOD_INPUT (NormalMethodInputControl, NormalInputControl, double, ControlValue::Normal, setNormal)
CALDERWAVE_METHOD_INPUT (PolarMethodInputControl, PolarInputControl, double, ControlValue::Polar, setPolar)
CALDERWAVE_METHOD_INPUT (RealMethodInputControl, RealInputControl, double, ControlValue::Real, setReal)
CALDERWAVE_METHOD_INPUT (ScratchMethodInputControl, ScratchInputControl, const ControlValue::ScratchData&, ControlValue::Scratch, setScratch)
CALDERWAVE_METHOD_INPUT (StringMethodInputControl, StringInputControl, const juce::String&, ControlValue::String, setString)

#undef CALDERWAVE_METHOD_INPUT

#define CALDERWAVE_METHOD_OUTPUT(Name, Base, Result, Kind, Getter)                                      \
    template <typename T>                                                                              \
    class Name : public Base                                                                           \
    {                                                                                                  \
    public:                                                                                            \
        Name (T* ownerObject, Result (T::*method)()) : Control (Kind), owner (ownerObject), get (method) {} \
        Result Getter() override { return (owner->*get)(); }                                           \
    private:                                                                                           \
        T* owner;                                                                                      \
        Result (T::*get)();                                                                            \
    };

CALDERWAVE_METHOD_OUTPUT (LogicMethodOutputControl, LogicOutputControl, bool, ControlValue::Logic, getLogic)
CALDERWAVE_METHOD_OUTPUT (IntegerMethodOutputControl, IntegerOutputControl, int, ControlValue::Integer, getInteger)
CALDERWAVE_METHOD_OUTPUT (NormalMethodOutputControl, NormalOutputControl, double, ControlValue::Normal, getNormal)
CALDERWAVE_METHOD_OUTPUT (RealMethodOutputControl, RealOutputControl, double, ControlValue::Real, getReal)
CALDERWAVE_METHOD_OUTPUT (StringMethodOutputControl, StringOutputControl, juce::String, ControlValue::String, getString)

#undef CALDERWAVE_METHOD_OUTPUT

#define CALDERWAVE_METHOD_VALUE(Name, Base, Arg, Result, Kind, Setter, Getter)                          \
    template <typename T>                                                                              \
    class Name : public Base                                                                           \
    {                                                                                                  \
    public:                                                                                            \
        Name (T* ownerObject, void (T::*setter)(Arg), Result (T::*getter)())                           \
            : Control (Kind), owner (ownerObject), set (setter), get (getter) {}                       \
        void Setter (Arg value) override { (owner->*set)(value); }                                     \
        Result Getter() override { return (owner->*get)(); }                                           \
    private:                                                                                           \
        T* owner;                                                                                      \
        void (T::*set)(Arg);                                                                           \
        Result (T::*get)();                                                                            \
    };

CALDERWAVE_METHOD_VALUE (LogicMethodValueControl, LogicValueControl, bool, bool, ControlValue::Logic, setLogic, getLogic)
CALDERWAVE_METHOD_VALUE (IntegerMethodValueControl, IntegerValueControl, int, int, ControlValue::Integer, setInteger, getInteger)
CALDERWAVE_METHOD_VALUE (NormalMethodValueControl, NormalValueControl, double, double, ControlValue::Normal, setNormal, getNormal)
CALDERWAVE_METHOD_VALUE (RealMethodValueControl, RealValueControl, double, double, ControlValue::Real, setReal, getReal)
CALDERWAVE_METHOD_VALUE (StringMethodValueControl, StringValueControl, const juce::String&, juce::String, ControlValue::String, setString, getString)

#undef CALDERWAVE_METHOD_VALUE

/** A switch whose plain setter takes a button's presses and releases, which its owner may read by a
    mode of its own (a looping pad ignores a release), and whose second setter takes a state named
    outright, as a remote app's toggle sends it. */
template <typename T>
class LogicMethodPressControl : public LogicMethodValueControl<T>
{
public:
    // The base receives press and getter, so setLogic and getLogic work as in any two-way logic
    // control, while state is kept for setState alone. Control gets its kind again because this
    // class is now the most derived one and the base's initialiser for it is skipped. press and
    // state share a type, so the compiler cannot notice swapped arguments.
    LogicMethodPressControl (T* ownerObject, void (T::*press)(bool), void (T::*state)(bool), bool (T::*getter)())
        : Control (ControlValue::Logic), LogicMethodValueControl<T> (ownerObject, press, getter),
          owner (ownerObject), setStateOf (state) {}

    // Bypasses the press setter. For a looping pad that is on, setLogic (false) reaches press
    // (false), which the owner may ignore as a release, whereas setState with a false value
    // reaches state (false), naming off as the wanted state.
    void setState (const ControlValue& value) override { (owner->*setStateOf)(value.getLogic()); }

private:
    // A second copy, since the base's owner is private; both are set from the same constructor
    // argument.
    T* owner;
    void (T::*setStateOf)(bool);
};

} // namespace control
