/*
 * Stamps events in place with the modifier condition. A press made under a non-empty condition
 * leaves a record with a copy of it, and the matching release consumes that record instead of
 * reading the live condition. Events without a record take whatever is live, and an empty live
 * condition leaves them untouched.
 */
#include "mapping/EventModifierDecorator.h"

#include <algorithm>

namespace control
{

bool EventModifierDecorator::decorate (Event& event)
{
    if (! enabled || switchesModifiers (event))
        return false;

    if (canHoldCondition (event))
    {
        if (isRelease (event))
        {
            // Without a record the release falls through and is treated like any other event.
            if (releaseHeldPress (event))
                return true;
        }
        else if (isPress (event) && ! live.isEmpty())
        {
            holdPress (event);
        }
    }

    if (live.isEmpty())
        return false;

    applyCondition (event, live);
    return true;
}

void EventModifierDecorator::setModifierEvents (const std::vector<std::unique_ptr<Event>>& events)
{
    // Passing the object's own list would otherwise clear the clones before they could be copied.
    if (&events == &modifierEvents)
        return;

    modifierEvents.clear();

    for (const auto& event : events)
        if (event != nullptr)
            modifierEvents.emplace_back (event->clone());
}

void EventModifierDecorator::setSelectorModifier (int channel, int selector) noexcept
{
    // For example, 7 is stored, while 8 or -1 leaves the live condition as it was.
    if (selector >= 0 && selector <= 7)
        live.setSelector (channel, static_cast<std::uint8_t> (selector));
}

bool EventModifierDecorator::switchesModifiers (const Event& event) const
{
    return std::any_of (modifierEvents.begin(), modifierEvents.end(),
                        [&event] (const auto& modifier) { return modifier->isSameEvent (event); });
}

std::vector<EventModifierDecorator::HeldPress>::iterator EventModifierDecorator::findHeldPress (const Event& event)
{
    return std::find_if (heldPresses.begin(), heldPresses.end(),
                         [&event] (const HeldPress& held) { return held.event->isSameEvent (event); });
}

bool EventModifierDecorator::releaseHeldPress (Event& event)
{
    const auto held = findHeldPress (event);

    if (held == heldPresses.end())
        return false;

    // Copied first, because the erase destroys the record that the iterator points to.
    const auto condition = held->condition;
    heldPresses.erase (held);
    applyCondition (event, condition);
    return true;
}

void EventModifierDecorator::holdPress (const Event& event)
{
    // One record a key: a device that repeats presses without releases must not grow the list.
    const auto held = findHeldPress (event);

    // A repeated press replaces the condition: pressed under A and again under B, the key's
    // release carries B.
    if (held != heldPresses.end())
        held->condition = live;
    else
        heldPresses.push_back ({ std::unique_ptr<Event> (event.clone()), live });
}

} // namespace control
