#include "control/Modifiers.h"

namespace control
{

namespace modifiers_notification
{
    class Changed final : public core::Notification<Modifiers, Modifiable>
    {
    public:
        Changed (int cellNumber, const ControlValue& newValue) : number ((std::uint8_t) cellNumber), value (newValue) {}
        void apply (Modifiers*, Modifiable* listener) override { listener->modifierChanged (number, value); }

    private:
        std::uint8_t number;
        ControlValue value;
    };
} // namespace modifiers_notification

Modifiers::Modifiers() : cells (ControlAddress::modifierSpace, ControlValue::Modifier, "Modifiers") {}

Modifiers::~Modifiers() = default;

bool Modifiers::defineModifier (int number, const juce::String& identifier, const juce::String& displayName, int kind)
{
    return cells.define (number, identifier, displayName, kind);
}

void Modifiers::addListener (Modifiable* listener, bool atFront)
{
    const juce::ScopedLock sl (listenerLock);
    Notifier::addListener (listener, atFront);
}

void Modifiers::removeListener (Modifiable* listener)
{
    const juce::ScopedLock sl (listenerLock);
    Notifier::removeListener (listener);
}

int Modifiers::getNumControls()
{
    return cells.countDefined();
}

bool Modifiers::getControlDescription (int index, ControlDescription& description)
{
    return cells.describeDefined (index, description);
}

bool Modifiers::dispatchCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    return handleCommand (command, modifiers);
}

bool Modifiers::handleCommand (const ControlCommand& command, const Modifiers&)
{
    const auto changed = cells.apply (command);

    if (! changed)
        return false;

    modifiers_notification::Changed notification (changed->first, changed->second);
    const juce::ScopedLock sl (listenerLock);
    notify (this, notification);
    return true;
}

bool Modifiers::describeControl (const ControlAddress& address, ControlDescription& description)
{
    return cells.describe (address, description);
}

bool Modifiers::getControlValue (const ControlAddress& address, ControlValue& value)
{
    return cells.getValue (address, value);
}

} // namespace control
