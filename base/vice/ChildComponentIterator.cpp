/*
 * Moves one index through a parent's children, choosing the direction by comparing it with the
 * end.
 */
#include "base/vice/ChildComponentIterator.h"

namespace vice
{

ChildComponentIterator::ChildComponentIterator (juce::Component& parentToWalk, int firstIndex, int endIndex)
    : index (firstIndex), end (endIndex == -1 ? parentToWalk.getNumChildComponents() : endIndex), parent (parentToWalk)
{
}

juce::Component* ChildComponentIterator::next()
{
    if (index < end)
        return parent.getChildComponent (index++);

    // Decrementing first makes 3 down to 0 yield children 2, 1 and 0.
    return parent.getChildComponent (--index);
}

} // namespace vice
