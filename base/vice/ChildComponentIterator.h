#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Walks a component's children from a first index up to (or, when the first index is above the end,
    down to) an end index: call next until isDone. Children added or removed meanwhile are not noticed. */
class ChildComponentIterator
{
public:
    /** An end of -1 stands for the parent's number of children now. */
    ChildComponentIterator (juce::Component& parent, int firstIndex, int endIndex = -1);

    bool isDone() const noexcept { return index == end; }

    /** The next child, or null for a position outside the parent's children. */
    juce::Component* next();

private:
    int index, end;
    juce::Component& parent;
};

} // namespace vice
