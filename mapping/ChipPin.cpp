/*
 * Moves a stored value through the graph: propagate tells the listeners, then an input runs its
 * chip's process, while an output copies itself into its targets, which may propagate in turn on
 * the same call stack. Connections can change from inside that cascade, so feedingDepth marks a
 * walk in progress and removal then only empties a slot.
 */
#include "mapping/ChipPin.h"

#include "mapping/Chip.h"

#include <algorithm>

namespace mapping
{

bool ChipPin::connect (ChipPin* target)
{
    if (target == nullptr || ! isCompatible (*target) || isConnectedTo (target))
        return false;

    connections.push_back (target);
    return true;
}

bool ChipPin::disconnect (ChipPin* target)
{
    const auto found = std::find (connections.begin(), connections.end(), target);

    // The null test is needed because a null target could match a slot emptied during feeding.
    if (target == nullptr || found == connections.end())
        return false;

    // Erasing here would shift the list under the walk: with targets A, B, C and A removed while
    // it is fed at index 0, B would move to 0 and be missed.
    if (feedingDepth > 0)
        *found = nullptr;
    else
        connections.erase (found);

    return true;
}

bool ChipPin::isConnectedTo (const ChipPin* target) const
{
    return target != nullptr && std::find (connections.begin(), connections.end(), target) != connections.end();
}

std::vector<ChipPin*> ChipPin::getConnections() const
{
    std::vector<ChipPin*> targets;
    std::copy_if (connections.begin(), connections.end(), std::back_inserter (targets),
                  [] (const ChipPin* pin) { return pin != nullptr; });
    return targets;
}

void ChipPin::notifyListeners()
{
    Changed changed;
    listeners.notify (this, changed);
}

void ChipPin::propagate()
{
    if (! propagating)
        return;

    notifyListeners();

    if (direction == input && owner != nullptr)
        owner->process (this);
    else if (direction == output)
        feedTargets();
}

void ChipPin::feedTargets()
{
    ++feedingDepth;

    // Only the targets connected when the store began are fed; the list may grow meanwhile.
    const size_t count = connections.size();

    // Walks by index because connect may reallocate the vector; it cannot shrink below count, as
    // slots are swept only at depth 0.
    for (size_t i = 0; i < count; ++i)
        if (auto* target = connections[i])
            target->copyFrom (*this);

    // In a cyclic graph a nested feed must leave the empty slots alone, since the outer loop still
    // relies on its count.
    if (--feedingDepth == 0)
        sweepRemovedTargets();
}

void ChipPin::sweepRemovedTargets()
{
    connections.erase (std::remove (connections.begin(), connections.end(), nullptr), connections.end());
}

} // namespace mapping
