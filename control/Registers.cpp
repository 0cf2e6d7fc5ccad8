/*
 * Turns commands on register addresses into cell changes and reports each change to the listeners.
 * The cell bank holds the values and answers whether a command changed one; only then is a
 * notification with the cell's number and new value delivered, under the listener lock.
 * Definitions, descriptions and value queries go straight to the bank.
 */
#include "control/Registers.h"

namespace control
{

namespace registers_notification
{
    class Changed final : public core::Notification<Registers, RegistersListener>
    {
    public:
        Changed (int cellNumber, const ControlValue& newValue) : number ((std::uint8_t) cellNumber), value (newValue) {}
        void apply (Registers*, RegistersListener* listener) override { listener->registerChanged (number, value); }

    private:
        std::uint8_t number;
        ControlValue value;
    };
} // namespace registers_notification

Registers::Registers() : cells (ControlAddress::registerSpace, ControlValue::Integer, "Registers") {}

Registers::~Registers() = default;

bool Registers::defineRegister (int number, const juce::String& identifier, const juce::String& displayName, int kind)
{
    return cells.define (number, identifier, displayName, kind);
}

void Registers::addListener (RegistersListener* listener, bool atFront)
{
    // handleCommand holds the same lock while it notifies, so another thread cannot alter the list
    // in mid-delivery. The lock is re-entrant: a listener calling this from registerChanged does
    // not deadlock.
    const juce::ScopedLock sl (listenerLock);
    Notifier::addListener (listener, atFront);
}

void Registers::removeListener (RegistersListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    Notifier::removeListener (listener);
}

int Registers::getNumControls()
{
    return cells.countDefined();
}

bool Registers::getControlDescription (int index, ControlDescription& description)
{
    return cells.describeDefined (index, description);
}

bool Registers::dispatchCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    return handleCommand (command, modifiers);
}

bool Registers::handleCommand (const ControlCommand& command, const Modifiers&)
{
    const auto changed = cells.apply (command);

    // False therefore also tells the caller that no listener was called.
    if (! changed)
        return false;

    registers_notification::Changed notification (changed->first, changed->second);
    // Taken only after the cell has changed, so apply runs outside this lock. A slow listener
    // holds up addListener and removeListener on other threads.
    const juce::ScopedLock sl (listenerLock);
    notify (this, notification);
    return true;
}

bool Registers::describeControl (const ControlAddress& address, ControlDescription& description)
{
    return cells.describe (address, description);
}

bool Registers::getControlValue (const ControlAddress& address, ControlValue& value)
{
    return cells.getValue (address, value);
}

} // namespace control
