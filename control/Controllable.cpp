/*
 * Bridges JUCE application commands to control commands and holds the chain walk that offers a
 * command to one object after another. perform wraps a JUCE command id in an application address
 * with a trigger action and passes it to dispatchCommand, which a derived class can route into
 * dispatchAlongChain. That walk asks isControlEnabled before it calls handleCommand.
 */
#include "control/Controllable.h"

#include "control/ControlCenter.h"
#include "control/Modifiers.h"

namespace control
{

Controllable::~Controllable()
{
    // The derived parts are already destroyed here, so forgetControllable may use only this base:
    // pure virtuals such as getNumControls can no longer be called on the object.
    if (addedToControlCenter)
        ControlCenter::forgetControllable (*this);
}

juce::ApplicationCommandTarget* Controllable::getNextCommandTarget()
{
    return getNextControllable();
}

void Controllable::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    ControlDescription description;

    // Only application-component addresses carry a JUCE command id, so the object's other commands
    // are left out.
    for (int i = 0; i < getNumControls(); ++i)
        if (getControlDescription (i, description) && description.address.getLevel() == ControlAddress::applicationComponent)
            commands.add ((juce::CommandID) description.address.getApplication().get());
}

void Controllable::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info)
{
    ControlDescription description;

    if (describeControl (ControlAddress (ApplicationIndex ((std::uint32_t) commandID)), description))
    {
        info.shortName = description.identifier;
        info.description = description.displayName;
        info.categoryName = description.familyName;
        info.flags = description.toCommandFlags();
    }

    // Runs last, and also for an id this object does not describe, so an override can replace the
    // fields set above.
    adjustCommandInfo (commandID, info);
}

bool Controllable::perform (const InvocationInfo& invocation)
{
    if (! isEnabled())
        return false;

    const ControlCommand command (ControlAddress (ApplicationIndex ((std::uint32_t) invocation.commandID)),
                                  ControlAction::triggerAction());
    return dispatchCommand (command, Modifiers::none());
}

juce::ReadWriteLock& Controllable::getStructureLock()
{
    static juce::ReadWriteLock lock;
    return lock;
}

void Controllable::adjustCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}

bool Controllable::isControlEnabled (const ControlAddress& address)
{
    ControlDescription description;
    return describeControl (address, description) && description.enabled;
}

bool Controllable::dispatchAlongChain (Controllable& start, const ControlCommand& command, const Modifiers& modifiers)
{
    auto* object = &start;

    // The start object is hop 0, so at most 101 objects are asked. The limit is what ends a loop
    // that never returns to start, such as A to B to C and back to B.
    for (int hop = 0; object != nullptr && hop <= maxHops; ++hop)
    {
        if (object->isEnabled() && object->isControlEnabled (command.getAddress()) && object->handleCommand (command, modifiers))
            return true;

        object = object->getNextControllable();

        if (object == &start)
            break;
    }

    return false;
}

} // namespace control
