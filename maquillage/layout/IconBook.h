#pragma once

#include "base/core/Ref.h"
#include "maquillage/layout/RefCountedDrawable.h"

#include <vector>

namespace maquillage
{

/** A fixed number of shared drawables, all empty at first. Message thread only. */
class IconBook
{
public:
    explicit IconBook (int count) : icons ((size_t) juce::jmax (0, count)) {}

    /** The shared drawable at the index; null for an empty place or an index outside the book. */
    RefCountedDrawable* getIcon (int index) const
    {
        return isInRange (index) ? icons[(size_t) index].get() : nullptr;
    }

    /** Shares the drawable at the index, releasing the previous one; an index outside the book
        changes nothing. */
    void setIcon (int index, RefCountedDrawable* icon)
    {
        if (isInRange (index))
            icons[(size_t) index] = icon;
    }

    int size() const noexcept { return (int) icons.size(); }

private:
    bool isInRange (int index) const noexcept { return index >= 0 && (size_t) index < icons.size(); }

    std::vector<core::Ref<RefCountedDrawable>> icons;
};

} // namespace maquillage
