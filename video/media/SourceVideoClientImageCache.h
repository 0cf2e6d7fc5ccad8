#pragma once

#include "video/media/SourceVideoClientImageList.h"

#include <array>
#include <memory>

namespace video
{

class FrameCache;

/** The decoded pictures of one video file source: list 0 over the first frame cache, list 1 over
    the second (when there is one and it is valid); the six other slots stay empty. An index
    outside 0..7 or an empty slot is no list: queries answer 0, none or false; reset and init take
    -1 for every list.

    Locking the whole cache takes the cache lock, then every list's lock in slot order. */
class SourceVideoClientImageCache
{
public:
    static constexpr int numSlots = 8;
    using Image = SourceVideoClientImage;
    using List = SourceVideoClientImageList;

    SourceVideoClientImageCache (FrameCache* first, FrameCache* second);
    ~SourceVideoClientImageCache();

    /** Deletes every list and builds them again over the frame caches. */
    void rebuild();
    bool isEnabled() const noexcept { return enabled; }

    void lockAll();
    void unlockAll();

    List* getList (int index) const;

    void init (int index, std::uint64_t budget, std::uint32_t frameSize, bool preallocate);
    void reset (int index);
    void rotate (int index);
    std::pair<double, double> getRange (int index, double frameRate) const;
    /** -1 for an index outside 0..7. */
    int countUsable (int index, bool size = false) const;
    Image* getNewest (int index) const;
    Image* getFirstUsable (int index) const;
    std::uint64_t getBudget (int index) const;
    bool canTakeAnother (int index, std::int64_t budget = -1, std::int64_t size = -1) const;
    /** A negative index means list 0. */
    Image* acquireImage (int index, double time, int frameNumber, std::uint32_t size, double frameRate);

    /** The first list's findNearest that finds an image. */
    Image* findNearestInAny (double time, double frameRate) const;
    /** The first list with usable images whose range, widened by 100 ms each side, holds the time; -1 for none. */
    int findCoveringList (double time, double frameRate) const;

private:
    void build();
    template <typename Function>
    void forEachOrOne (int index, Function&& function);

    FrameCache* firstCache;
    FrameCache* secondCache;
    std::array<std::unique_ptr<List>, numSlots> lists;
    juce::CriticalSection cacheLock;
    bool enabled = false;

    JUCE_DECLARE_NON_COPYABLE (SourceVideoClientImageCache)
};

} // namespace video
