#pragma once

#include "video/media/SourceVideoClientImage.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace video
{

class FrameCache;

/** The decoded pictures of one time range of a video file, ordered by time, in blocks of one
    frame cache. The list never grows beyond its budget: it recycles its oldest pictures.

    Pictures arrive in playing order (the main segment); a picture earlier than the main
    segment's first one (the file wrapped around in a loop) starts the wrapped segment, which
    becomes the main one once the main segment has been recycled away.

    acquireImage, reset, getRange and countUsable take the list's lock; the other operations rely on the
    caller holding it (or the whole image cache's lock). */
class SourceVideoClientImageList
{
public:
    using Image = SourceVideoClientImage;

    explicit SourceVideoClientImageList (FrameCache& frameCache);
    ~SourceVideoClientImageList();

    /** Stores the budget; with preallocate, takes free images of frameSize while any may be had. */
    void init (std::uint64_t budget, std::uint32_t frameSize, bool preallocate);

    /** Room for one more picture of size bytes within budget (-1: the list's own; size -1: the
        frame cache's frame size) and a free frame-cache block. */
    bool canTakeAnother (std::int64_t budget = -1, std::int64_t size = -1) const;

    /** An image to fill with the picture of time t, pending until publish(); none when a picture
        within a quarter frame of t is already held or no block can be had. */
    Image* acquireImage (double time, int frameNumber, std::uint32_t size, double frameRate);

    void reset();
    /** Deletes every image. */
    void clear();
    void rotate();

    /** [start, end) in ms of the main segment; (0, 0) when empty. */
    std::pair<double, double> getRange (double frameRate) const;
    /** The usable images, or with size true every image held. */
    int countUsable (bool size = false) const;
    /** The first usable image at or after time, when within two frame periods of it. */
    Image* findNearest (double time, double frameRate) const;
    Image* getNewest() const;
    Image* getFirstUsable() const;
    std::uint64_t getBudget() const noexcept { return budget; }

    juce::CriticalSection& getLock() noexcept { return lock; }

private:
    struct ByKey
    {
        using is_transparent = void;
        bool operator() (const Image* a, const Image* b) const noexcept { return a->getKey() < b->getKey(); }
        bool operator() (const Image* a, double t) const noexcept { return a->getKey() < t; }
        bool operator() (double t, const Image* b) const noexcept { return t < b->getKey(); }
    };
    using Images = std::multiset<Image*, ByKey>;

    Image* makeImage (std::uint32_t size);
    Image* takeForRecycling();
    bool hasFreeImage() const;
    void insert (Image* image);
    Images::const_iterator firstUsableFrom (Images::const_iterator it) const;

    mutable juce::CriticalSection lock;
    FrameCache& frameCache;
    Images images;
    double mainFirst = -1.0, mainLast = 0.0;
    int mainCount = 0;
    double wrappedFirst = -1.0, wrappedLast = 0.0;
    int wrappedCount = 0;
    double usedBytes = 0.0;
    double imageCount = 0.0;
    std::uint64_t budget = 0;

    JUCE_DECLARE_NON_COPYABLE (SourceVideoClientImageList)
};

} // namespace video
