/*
 * Keeps decoded pictures ordered by time and recycles them once the budget or the frame cache is
 * spent. acquireImage turns duplicates away, makes or recycles an image, files it under its time
 * and hands it out pending, for the decoder to fill and publish. Counted pictures form two
 * segments: the main one, and a wrapped one for times before the main one's first, as after a jump
 * back to the start. Recycling uses up the main segment first, then rotate promotes the wrapped
 * one.
 */
#include "video/media/SourceVideoClientImageList.h"

#include "video/core/FrameCache.h"

#include <algorithm>
#include <cmath>

namespace video
{

SourceVideoClientImageList::SourceVideoClientImageList (FrameCache& cache) : frameCache (cache) {}

SourceVideoClientImageList::~SourceVideoClientImageList()
{
    clear();
}

void SourceVideoClientImageList::init (std::uint64_t newBudget, std::uint32_t frameSize, bool preallocate)
{
    const juce::ScopedLock sl (lock);
    budget = newBudget;
    if (! preallocate)
        return;
    while (canTakeAnother ((std::int64_t) newBudget, frameSize))
    {
        auto* image = makeImage (frameSize);
        if (image == nullptr)
            break;
        images.insert (image);
    }
}

bool SourceVideoClientImageList::canTakeAnother (std::int64_t ownBudget, std::int64_t size) const
{
    // Negative arguments stand for the list's own budget and the cache's frame size. Doubles let a
    // budget smaller than one picture give a negative limit instead of a huge unsigned one. With a
    // budget of 10 and pictures of 4, 4 used bytes pass (4 <= 6) and 8 do not.
    const auto limit = ownBudget < 0 ? (double) budget : (double) ownBudget;
    const auto bytes = size < 0 ? (double) frameCache.getFrameSize() : (double) size;
    return usedBytes <= limit - bytes && frameCache.getNumFree() >= 1;
}

SourceVideoClientImage* SourceVideoClientImageList::makeImage (std::uint32_t size)
{
    auto image = std::make_unique<Image>();
    return image->attachBuffer (frameCache, size, -1.0, -1) ? image.release() : nullptr;
}

bool SourceVideoClientImageList::hasFreeImage() const
{
    // Free images have the key -1 and sort before every picture, so looking at the first is
    // enough.
    return ! images.empty() && (*images.begin())->getKey() < 0.0;
}

SourceVideoClientImage* SourceVideoClientImageList::takeForRecycling()
{
    auto it = images.begin();
    if (! hasFreeImage() && wrappedCount > 0)
    {
        // imageCount covers both segments, so equality means the main one is used up and the
        // wrapped one takes its place.
        if ((double) wrappedCount >= imageCount)
        {
            rotate();
            it = images.begin();
        }
        else
        {
            // The first image in order would be a wrapped one, which was decoded later. With 0 and
            // 40 wrapped and 5000 and 5040 in the main segment, 5000 is taken and mainFirst moves
            // to 5040.
            it = images.lower_bound (mainFirst);
            if (it == images.end())
                it = std::prev (images.end());
        }
    }
    auto* image = *it;
    if (image->getKey() >= 0.0)
    {
        // insert counts only images with a time, so only those are taken off again.
        usedBytes = std::max (0.0, usedBytes - image->getBufferSize());
        imageCount = std::max (0.0, imageCount - 1.0);
        --mainCount;
    }
    const auto removedTime = image->getKey();
    images.erase (it);
    // The main segment now begins at its next picture, never at a wrapped one before it (that
    // would fold the wrapped pictures into the main segment and recycle them first).
    if (removedTime == mainFirst)
    {
        const auto next = images.lower_bound (removedTime);
        // With no later picture mainFirst keeps the removed time, so earlier times still go to the
        // wrapped segment.
        if (next != images.end())
            mainFirst = (*next)->getKey();
    }
    if (mainCount < 0 && wrappedCount > 0)
        mainCount = 0;
    return image;
}

SourceVideoClientImage* SourceVideoClientImageList::acquireImage (double time, int frameNumber, std::uint32_t size,
                                                                   double frameRate)
{
    const juce::ScopedLock sl (lock);

    // A picture already held within a quarter frame is the same picture decoded again. (A quarter
    // of the rate in ms would swallow every other frame above 60 frames a second.)
    const auto duplicateWindow = frameRate > 0.0 ? std::min (frameRate * 0.25, 250.0 / frameRate) : 0.0;
    // The window is 6.25 ms at 25 frames a second (25 × 0.25, below 250 / 25 = 10) and about 4.17
    // ms at 60 (250 / 60, below 15).
    const auto after = images.lower_bound (time);
    if (after != images.end() && std::abs ((*after)->getKey() - time) <= duplicateWindow)
        return nullptr;

    Image* image = nullptr;
    if (! hasFreeImage() && canTakeAnother (-1, size))
    {
        image = makeImage (size);
        if (image == nullptr)
            return nullptr;
    }
    else
    {
        if (images.empty())
            return nullptr;
        image = takeForRecycling();
        // A recycled block of another size cannot hold the picture, so the image is replaced by a
        // new one.
        if (image->getBufferSize() != size)
        {
            delete image;
            image = makeImage (size);
            if (image == nullptr)
                return nullptr;
        }
    }
    // The key is set while the image is outside the set, since changing it inside would break the
    // order. Marking it pending then hides it from lookups until publish.
    image->setKey (time);
    image->setFrameNumber (frameNumber);
    insert (image);
    image->setPending();
    return image;
}

void SourceVideoClientImageList::insert (Image* image)
{
    const auto t = image->getKey();
    if (t >= 0.0)
    {
        // With mainFirst at 5000, a picture at 0 starts the wrapped segment and one at 5040
        // extends the main one.
        if (mainFirst >= 0.0 && t < mainFirst)
        {
            wrappedLast = t;
            if (wrappedFirst < 0.0)
                wrappedFirst = t;
            ++wrappedCount;
        }
        else
        {
            mainLast = t;
            if (mainFirst < 0.0)
                mainFirst = t;
            ++mainCount;
        }
        usedBytes += image->getBufferSize();
        imageCount += 1.0;
    }
    images.insert (image);
}

void SourceVideoClientImageList::reset()
{
    const juce::ScopedLock sl (lock);
    // Freeing changes the keys, so the images go into a fresh set instead of staying in one
    // ordered by their old times. Their buffers are kept for reuse.
    Images freed;
    for (auto* image : images)
    {
        image->makeFree();
        freed.insert (image);
    }
    images.swap (freed);
    mainFirst = wrappedFirst = -1.0;
    mainLast = wrappedLast = 0.0;
    mainCount = wrappedCount = 0;
    usedBytes = imageCount = 0.0;
}

void SourceVideoClientImageList::clear()
{
    const juce::ScopedLock sl (lock);
    for (auto* image : images)
        delete image;
    images.clear();
    mainFirst = wrappedFirst = -1.0;
    mainLast = wrappedLast = 0.0;
    mainCount = wrappedCount = 0;
    usedBytes = imageCount = 0.0;
}

void SourceVideoClientImageList::rotate()
{
    // Only the bounds and counts move; the images stay in the set. Without wrapped pictures
    // mainFirst becomes -1, and the next picture inserted starts a new main segment.
    mainFirst = wrappedFirst;
    mainLast = wrappedLast;
    mainCount = wrappedCount;
    wrappedFirst = -1.0;
    wrappedLast = 0.0;
    wrappedCount = 0;
}

std::pair<double, double> SourceVideoClientImageList::getRange (double frameRate) const
{
    // The pool asks for ranges without the whole cache locked, while pictures go in.
    const juce::ScopedLock sl (lock);
    const auto start = std::max (0.0, mainFirst);
    if (mainLast == 0.0)
        return { start, 0.0 };
    // The end includes the last picture's own duration: 1000 to 2000 ms at 25 frames a second
    // gives 1000..2040. Wrapped pictures are left out.
    return { start, mainLast + (frameRate > 0.0 ? 1000.0 / frameRate : 0.0) };
}

int SourceVideoClientImageList::countUsable (bool size) const
{
    const juce::ScopedLock sl (lock);
    // With size set, free and pending images count too.
    if (size)
        return (int) images.size();
    return (int) std::count_if (images.begin(), images.end(), [] (const Image* i) { return i->isUsable(); });
}

SourceVideoClientImageList::Images::const_iterator SourceVideoClientImageList::firstUsableFrom (Images::const_iterator it) const
{
    return std::find_if (it, images.end(), [] (const Image* i) { return i->isUsable(); });
}

SourceVideoClientImage* SourceVideoClientImageList::findNearest (double time, double frameRate) const
{
    if (frameRate <= 0.0)
        return nullptr;
    // Two frames: 80 ms at 25 frames a second.
    const auto tolerance = 2000.0 / frameRate;
    time = std::max (0.0, time);
    // The search only looks forward, passing over pending images, so the result is never earlier
    // than the time by more than the epsilon.
    const auto it = firstUsableFrom (images.lower_bound (time - timeEpsilonMs));
    if (it == images.end() || (*it)->getTime() - time > tolerance)
        return nullptr;
    return *it;
}

SourceVideoClientImage* SourceVideoClientImageList::getNewest() const
{
    if (images.empty())
        return nullptr;
    // Wrapped pictures came in after the main ones, so the newest is the last wrapped one although
    // later times exist. If it is no longer held, the highest key answers.
    if (wrappedLast > 0.0)
    {
        const auto it = images.find (wrappedLast);
        if (it != images.end())
            return *it;
    }
    return *std::prev (images.end());
}

SourceVideoClientImage* SourceVideoClientImageList::getFirstUsable() const
{
    const auto it = firstUsableFrom (images.begin());
    return it != images.end() ? *it : nullptr;
}

} // namespace video
