#pragma once

#include "base/core/Notifier.h"
#include "control/CellBank.h"
#include "control/Controllable.h"

#include <cstdint>

namespace control
{

/** A cell bank exposed as the commands of its address space, with listeners that hear each change through
    `changed`. The base of the modifiers and the registers, which differ only in their space, wrap kind and
    listener. Commands may come from the message thread or a MIDI input thread. */
template <typename Listener, void (Listener::*changed) (std::uint8_t, const ControlValue&)>
class CellBankControllable : public Controllable,
                             private core::Notifier<CellBankControllable<Listener, changed>, Listener>
{
public:
    /** The notifier's rules, guarded: listeners change on the message thread while commands may be
        dispatched from another. Any thread. */
    void addListener (Listener* listener, bool atFront = false)
    {
        const juce::ScopedLock sl (listenerLock);
        Listeners::addListener (listener, atFront);
    }

    void removeListener (Listener* listener)
    {
        const juce::ScopedLock sl (listenerLock);
        Listeners::removeListener (listener);
    }

    juce::String getName (int number) const        { return cells.getIdentifier (number); }
    juce::String getDisplayName (int number) const { return cells.getDisplayName (number); }
    ControlValue getValue (int number) const       { return cells.getValue (number); }

    /** Any thread. */
    int getNumControls() override { return cells.countDefined(); }

    /** The index-th defined cell in number order. Any thread. */
    bool getControlDescription (int index, ControlDescription& description) override
    {
        return cells.describeDefined (index, description);
    }

    bool dispatchCommand (const ControlCommand& command, const Modifiers& modifiers) override
    {
        return handleCommand (command, modifiers);
    }

    /** Applies the action to the addressed cell; false when nothing changed. Listeners hear a change. */
    bool handleCommand (const ControlCommand& command, const Modifiers&) override
    {
        const auto change = cells.apply (command);

        if (! change)
            return false;

        Changed notification (change->first, change->second);
        const juce::ScopedLock sl (listenerLock);
        Listeners::notify (this, notification);
        return true;
    }

    Controllable* getNextControllable() override { return nullptr; }

    /** The addressed cell's description when it is defined. Any thread. */
    bool describeControl (const ControlAddress& address, ControlDescription& description) override
    {
        return cells.describe (address, description);
    }

    /** The addressed cell's value, which may have no kind. Any thread. */
    bool getControlValue (const ControlAddress& address, ControlValue& value) override
    {
        return cells.getValue (address, value);
    }

protected:
    /** space: the cells' address space; wrapKind: the kind that cycles through 0..7. */
    CellBankControllable (int space, int wrapKind, const juce::String& familyName) : cells (space, wrapKind, familyName) {}

    /** Fills cell number - 1 with the texts and the kind's reset value; numbers outside 1..15 are refused. */
    bool define (int number, const juce::String& identifier, const juce::String& displayName, int kind)
    {
        return cells.define (number, identifier, displayName, kind);
    }

private:
    using Listeners = core::Notifier<CellBankControllable, Listener>;

    class Changed final : public core::Notification<CellBankControllable, Listener>
    {
    public:
        Changed (int cellNumber, const ControlValue& newValue) : number ((std::uint8_t) cellNumber), value (newValue) {}
        void apply (CellBankControllable*, Listener* listener) override { (listener->*changed) (number, value); }

    private:
        std::uint8_t number;
        ControlValue value;
    };

    CellBank cells;
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CellBankControllable)
};

} // namespace control
