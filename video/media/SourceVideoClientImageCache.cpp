/*
 * Routes calls by slot index to the image lists of one source, each built over its own frame
 * cache. Most methods look the list up through getList and turn a missing one into a neutral
 * answer, while the two searches by time walk the slots in order and stop at the first that fits.
 * The cache lock guards the set of lists against rebuild, and each list's own lock guards its
 * pictures. Lists and images obtained before a rebuild are gone after it.
 */
#include "video/media/SourceVideoClientImageCache.h"

#include "video/core/FrameCache.h"

#include <algorithm>

namespace video
{

SourceVideoClientImageCache::SourceVideoClientImageCache (FrameCache* first, FrameCache* second)
    : firstCache (first), secondCache (second)
{
    build();
}

SourceVideoClientImageCache::~SourceVideoClientImageCache() = default;

void SourceVideoClientImageCache::build()
{
    // A cache that is absent or not valid leaves its slot empty. Validity is asked again on each
    // rebuild, so a slot can fill or empty then.
    if (firstCache != nullptr && firstCache->isValid())
        lists[0] = std::make_unique<List> (*firstCache);
    if (secondCache != nullptr && secondCache->isValid())
        lists[1] = std::make_unique<List> (*secondCache);
    enabled = true;
}

void SourceVideoClientImageCache::rebuild()
{
    const juce::ScopedLock sl (cacheLock);
    for (auto& list : lists)
        list.reset();
    build();
}

void SourceVideoClientImageCache::lockAll()
{
    // The cache lock comes first, so no rebuild can replace the lists between lockAll and
    // unlockAll on another thread.
    cacheLock.enter();
    for (auto& list : lists)
        if (list != nullptr)
            list->getLock().enter();
}

void SourceVideoClientImageCache::unlockAll()
{
    // The cache lock is left last: a rebuild let in earlier could delete a list whose lock is
    // still held.
    for (auto& list : lists)
        if (list != nullptr)
            list->getLock().exit();
    cacheLock.exit();
}

SourceVideoClientImageList* SourceVideoClientImageCache::getList (int index) const
{
    return index >= 0 && index < numSlots ? lists[(size_t) index].get() : nullptr;
}

template <typename Function>
void SourceVideoClientImageCache::forEachOrOne (int index, Function&& function)
{
    // Only -1 means every list; another index without a list does nothing.
    if (index == -1)
    {
        for (auto& list : lists)
            if (list != nullptr)
                function (*list);
    }
    else if (auto* list = getList (index))
        function (*list);
}

void SourceVideoClientImageCache::init (int index, std::uint64_t budget, std::uint32_t frameSize, bool preallocate)
{
    forEachOrOne (index, [&] (List& list) { list.init (budget, frameSize, preallocate); });
}

void SourceVideoClientImageCache::reset (int index)
{
    forEachOrOne (index, [] (List& list) { list.reset(); });
}

void SourceVideoClientImageCache::rotate (int index)
{
    if (auto* list = getList (index))
        list->rotate();
}

std::pair<double, double> SourceVideoClientImageCache::getRange (int index, double frameRate) const
{
    const auto* list = getList (index);
    return list != nullptr ? list->getRange (frameRate) : std::pair<double, double> { 0.0, 0.0 };
}

int SourceVideoClientImageCache::countUsable (int index, bool size) const
{
    // An index out of range answers -1, an empty slot 0, so callers can tell the two apart.
    if (index < 0 || index >= numSlots)
        return -1;
    const auto* list = getList (index);
    return list != nullptr ? list->countUsable (size) : 0;
}

SourceVideoClientImage* SourceVideoClientImageCache::getNewest (int index) const
{
    const auto* list = getList (index);
    return list != nullptr ? list->getNewest() : nullptr;
}

SourceVideoClientImage* SourceVideoClientImageCache::getFirstUsable (int index) const
{
    const auto* list = getList (index);
    return list != nullptr ? list->getFirstUsable() : nullptr;
}

std::uint64_t SourceVideoClientImageCache::getBudget (int index) const
{
    const auto* list = getList (index);
    return list != nullptr ? list->getBudget() : 0;
}

bool SourceVideoClientImageCache::canTakeAnother (int index, std::int64_t budget, std::int64_t size) const
{
    const auto* list = getList (index);
    return list != nullptr && list->canTakeAnother (budget, size);
}

SourceVideoClientImage* SourceVideoClientImageCache::acquireImage (int index, double time, int frameNumber,
                                                                   std::uint32_t size, double frameRate)
{
    // Here -1 becomes list 0, unlike in init and reset, where it stands for every list.
    auto* list = getList (std::max (0, index));
    return list != nullptr ? list->acquireImage (time, frameNumber, size, frameRate) : nullptr;
}

SourceVideoClientImage* SourceVideoClientImageCache::findNearestInAny (double time, double frameRate) const
{
    // Slot order wins over closeness: a match in list 0 is returned even if list 1 holds a nearer
    // picture.
    for (const auto& list : lists)
        if (list != nullptr)
            if (auto* image = list->findNearest (time, frameRate))
                return image;
    return nullptr;
}

int SourceVideoClientImageCache::findCoveringList (double time, double frameRate) const
{
    time = std::max (time, 0.0);
    for (int i = 0; i < numSlots; ++i)
    {
        const auto* list = lists[(size_t) i].get();
        // An empty list reports the range 0..0, which the widening below would make cover the
        // first 100 ms.
        if (list == nullptr || list->countUsable() <= 0)
            continue;
        const auto [start, end] = list->getRange (frameRate);
        // A range of 1000..2040 ms takes times from 900 to 2140.
        if (time >= start - 100.0 && time <= end + 100.0)
            return i;
    }
    return -1;
}

} // namespace video
