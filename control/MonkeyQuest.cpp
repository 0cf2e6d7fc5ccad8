/*
 * Runs a loop on its own thread that picks a random address, filters it by alias and posts the
 * rest of the work to the message thread. There the control is described, given a random value of
 * its kind and dispatched. The loop does not wait for that work, so a posted call may run after
 * the tester itself has gone.
 */
#include "control/MonkeyQuest.h"
#include "base/vice/ThreadRandom.h"

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/Modifiers.h"

namespace control
{

MonkeyQuest::MonkeyQuest (ControlCenter& c, AliasTranslator& t)
    : juce::Thread ("MonkeyQuest"), centre (c), translator (t) {}

MonkeyQuest::~MonkeyQuest()
{
    // The flag ends the loop and notify cuts short a wait in fireOne; -1 then waits without limit,
    // so run has left centre and translator before they can go.
    signalThreadShouldExit();
    notify();
    stopThread (-1);

    // JUCE threads are detached: the lock the thread took last orders its final work before deletion.
    const juce::ScopedLock lock (exitLock);
}

bool MonkeyQuest::isAllowedAlias (const juce::String& alias)
{
    return ! (alias.contains ("MonkeyCommandTesting") || alias.startsWith ("app(") || alias.contains ("Save")
              || alias.contains ("New"));
}

bool MonkeyQuest::makeRandomAction (const ControlDescription& description, ControlAction& action)
{
    auto& random = vice::threadRandom();

    switch (description.kind)
    {
        case ControlValue::Trigger: action = ControlAction (ControlAction::triggerType); return true;
        case ControlValue::Logic:   action = ControlAction (ControlAction::toggleLogicType); return true;
        case ControlValue::Integer: action = ControlAction (ControlAction::setIntegerType, ControlValue::integer (random.nextInt (128))); return true;
        case ControlValue::Real:    action = ControlAction (ControlAction::setRealType, ControlValue::real (random.nextDouble())); return true;

        case ControlValue::Normal:
        {
            // k = 0 gives the maximum after clamping.
            const auto k = random.nextInt (5);
            // k from 1 to 4 gives 1, 0.5, 0.333 and 0.25, so the maximum comes up twice as often
            // as the others.
            action = ControlAction (ControlAction::setNormalType, ControlValue::normal (k == 0 ? 1.0 : 1.0 / k));
            return true;
        }

        case ControlValue::Polar:
        {
            const auto k = random.nextInt (5);
            // k from 1 to 4 gives 1, 0, -0.333 and -0.5.
            action = ControlAction (ControlAction::setPolarType, ControlValue::polar (k == 0 ? 1.0 : 2.0 / k - 1.0));
            return true;
        }

        default:
            return false;
    }
}

void MonkeyQuest::fireOne()
{
    ControlAddress address;
    translator.pickRandomAddress (address);
    const auto alias = translator.getAlias (address);

    if (! address.isValid() || ! isAllowedAlias (alias))
    {
        wait (1);   // the next pick comes at once, without spinning the processor
        return;
    }

    // Describing and dispatching touch engine objects: both happen on the message thread.
    juce::MessageManager::callAsync ([&c = centre, address, alias]
    {
        // The centre may have been deleted or replaced since the call was posted, so its address
        // is compared before the reference is used. The lambda does not capture this for the same
        // reason.
        if (ControlCenter::getInstance() != &c)
            return;

        ControlDescription description;
        ControlAction action;

        if (! c.describeControl (address, description) || ! description.isInput() || description.hidden
            || ! makeRandomAction (description, action))
            return;

        DBG ("Command " << alias << " with value " << action.getValue().toString());
        c.dispatchCommand (ControlCommand (address, action), Modifiers::none());
        DBG ("dispatched");
        juce::ignoreUnused (alias);   // read only by the debug output
    });

    // Sets the rate of five a second; a pick turned down on the message thread costs the same
    // pause.
    wait (200);
}

void MonkeyQuest::run()
{
    while (! threadShouldExit())
        fireOne();

    const juce::ScopedLock lock (exitLock);
}

} // namespace control
