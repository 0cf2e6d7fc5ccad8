/*
 * Exercises the picture cache without a decoder: tests acquire images by time, fill and publish
 * them, then look them up. They pin down which times are refused as duplicates, how far ahead a
 * lookup may reach, which picture a full list gives up, and what a reset keeps. A picture goes
 * through acquire, fill and publish in that order, and lookups see it only after the last step.
 */
#include "video/core/FrameCache.h"
#include "video/media/SourceVideoClientImageCache.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace image_cache_test
{

using video::FrameCache;
using video::SourceVideoClientImage;
using video::SourceVideoClientImageCache;

constexpr std::uint32_t frameBytes = 64;
// One frame lasts 40 ms at this rate; the times and tolerances in the tests build on that.
constexpr double fps = 25.0;

/** A cache over two heap frame caches of `blocks` pictures each, preallocated and reset as the
    video file source leaves it after opening. */
struct CacheFixture : testing::Test
{
    void build (int blocks, bool second = true)
    {
        // The image cache gets plain pointers, so the frame caches must exist before it. build (4)
        // makes 4 * 64 = 256 bytes, exactly four blocks.
        first = std::make_unique<FrameCache> ((std::uint64_t) blocks * frameBytes, frameBytes, FrameCache::Storage::heap);
        if (second)
            other = std::make_unique<FrameCache> ((std::uint64_t) blocks * frameBytes, frameBytes, FrameCache::Storage::heap);
        cache = std::make_unique<SourceVideoClientImageCache> (first.get(), other.get());
        cache->init (0, first->getTotalSize(), frameBytes, true);
        cache->init (1, other != nullptr ? other->getTotalSize() : 0, frameBytes, true);
        cache->reset (-1);
    }

    /** What a decoder does: acquire, fill, then give the time with the cache locked. */
    SourceVideoClientImage* decoded (double time, int list = 0)
    {
        // Null means the picture was refused or no block could be had; it is handed on for the
        // test to judge.
        auto* image = cache->acquireImage (list, time, -1, frameBytes, fps);
        if (image != nullptr)
        {
            std::memset (image->getBuffer(), (int) time & 0xff, frameBytes);
            // The fill above needs no lock because lookups pass over an unpublished image. Only
            // the moment it becomes visible is guarded.
            cache->lockAll();
            image->publish();
            cache->unlockAll();
        }
        return image;
    }

    // Members are destroyed in reverse order, so the image cache goes before the frame caches it
    // points to. Keep it declared last.
    std::unique_ptr<FrameCache> first, other;
    std::unique_ptr<SourceVideoClientImageCache> cache;
};

TEST_F (CacheFixture, APictureWithinAQuarterFrameOfOneHeldIsRefused)
{
    build (10);
    ASSERT_NE (nullptr, decoded (1000));
    // At 25 frames a second the limit lies between 5 and 7 ms: 995 is refused beside 1000, while
    // 993 is taken.
    EXPECT_EQ (nullptr, decoded (995)) << "5 ms before: the same picture again";
    EXPECT_NE (nullptr, decoded (993)) << "7 ms before: another picture";
    EXPECT_NE (nullptr, decoded (1005)) << "only the first picture at or after the time is compared";

    // At 120 frames a second pictures are 8.3 ms apart: none of them may be taken for a duplicate.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_NE (nullptr, cache->acquireImage (1, 5000 + frame * 1000.0 / 120.0, -1, frameBytes, 120.0)) << frame;
}

TEST_F (CacheFixture, APictureBeingFilledIsInvisibleUntilPublished)
{
    build (4);
    auto* image = cache->acquireImage (0, 400, 7, frameBytes, fps);
    ASSERT_NE (nullptr, image);
    // The 400 given to acquireImage() is held back: the image reports -1 until it is published.
    EXPECT_EQ (-1.0, image->getTime());
    EXPECT_EQ (nullptr, cache->findNearestInAny (400, fps));
    EXPECT_EQ (0, cache->countUsable (0));

    // Earlier pictures go in around it, and the order stays sound for the lookups.
    ASSERT_NE (nullptr, decoded (320));
    ASSERT_NE (nullptr, decoded (360));
    // 320 is nearer to 330 but lies before it, so the answer is 360.
    EXPECT_EQ (360.0, cache->findNearestInAny (330, fps)->getTime());
    // No other thread is at work here, so the lock that decoded() takes is left out.
    image->publish();
    EXPECT_EQ (400.0, cache->findNearestInAny (361, fps)->getTime());
    EXPECT_EQ (7, image->getFrameNumber());
}

TEST_F (CacheFixture, FindsOnlyPicturesAtOrAfterTheTimeWithinTwoFrames)
{
    build (4);
    decoded (1000);
    struct Case { double asked; double found; };
    // Two frames are 80 ms: 920 just reaches the picture at 1000, 919 is 81 ms away, and 1001 is
    // already past it. A found value of -1 stands for no picture.
    for (const auto& c : { Case { 1000, 1000 }, Case { 920, 1000 }, Case { 919, -1 }, Case { 1001, -1 }, Case { -50, -1 } })
    {
        auto* image = cache->getList (0)->findNearest (c.asked, fps);
        EXPECT_EQ (c.found, image != nullptr ? image->getTime() : -1.0) << c.asked;
    }
    EXPECT_EQ (nullptr, cache->getList (0)->findNearest (1000, 0.0)) << "no frame rate, no tolerance";
}

TEST_F (CacheFixture, AFullListRecyclesItsEarliestPictureAndAWrappedSegmentSurvivesTheMainOne)
{
    build (4);
    for (double t : { 0.0, 40.0, 80.0, 120.0 })
        ASSERT_NE (nullptr, decoded (t));
    EXPECT_EQ (0, first->getNumFree());

    ASSERT_NE (nullptr, decoded (160));
    // A rate of 1000 shrinks the two-frame tolerance to 2 ms, so the lookup answers for this very
    // picture. At 25 it would return the one at 40 instead.
    EXPECT_EQ (nullptr, cache->getList (0)->findNearest (0, 1000.0)) << "the picture at 0 was recycled";
    EXPECT_EQ (4, cache->countUsable (0));

    // The loop wraps: pictures from the clip's start again. They push out the main segment first.
    ASSERT_NE (nullptr, decoded (0));
    // Traced: 0 took the block of 40 and 40 takes that of 80, which leaves 120 and 160 in the main
    // segment and 0 and 40 in the wrapped one.
    ASSERT_NE (nullptr, decoded (40));
    EXPECT_EQ (0.0, cache->getList (0)->findNearest (0, 1000.0)->getTime());
    EXPECT_EQ (40.0, cache->getList (0)->findNearest (40, 1000.0)->getTime());
    EXPECT_EQ (nullptr, cache->getList (0)->findNearest (80, 1000.0));
    EXPECT_EQ (40.0, cache->getNewest (0)->getTime()) << "the newest is the wrapped segment's last";

    ASSERT_NE (nullptr, decoded (80));
    ASSERT_NE (nullptr, decoded (120));
    // The main segment (120, 160) is gone: the wrapped one became main, and recycles from its start.
    ASSERT_NE (nullptr, decoded (160));
    EXPECT_EQ (nullptr, cache->getList (0)->findNearest (0, 1000.0));
    // The list now holds 40 to 160. The range ends one frame after the last picture: 160 + 40 =
    // 200.
    const auto [start, end] = cache->getRange (0, fps);
    EXPECT_EQ (40.0, start);
    EXPECT_EQ (200.0, end);
}

TEST_F (CacheFixture, AResetListKeepsItsBlocksForTheNextPictures)
{
    build (3);
    for (double t : { 0.0, 40.0, 80.0 })
        decoded (t);
    cache->reset (-1);
    EXPECT_EQ (0, cache->countUsable (0));
    // With the second argument true, images that hold no picture at present are counted too.
    EXPECT_EQ (3, cache->countUsable (0, true));
    EXPECT_EQ (nullptr, cache->findNearestInAny (0, fps));
    // The blocks stay with the list's images and do not return to the frame cache, so new pictures
    // must reuse those images.
    EXPECT_EQ (0, first->getNumFree());
    for (double t : { 500.0, 540.0, 580.0 })
        EXPECT_NE (nullptr, decoded (t)) << t;
    EXPECT_EQ (3, cache->countUsable (0, true)) << "no new image was made";
}

TEST_F (CacheFixture, IndicesOutsideTheSlotsOrEmptySlotsAreNoList)
{
    build (3, false);
    EXPECT_EQ (nullptr, cache->getList (1)) << "no second frame cache";
    // 1 and 7 are slots without a list, while -2, 8 and 100 are no slots at all.
    for (int index : { -2, 1, 7, 8, 100 })
    {
        EXPECT_EQ (nullptr, cache->getList (index)) << index;
        EXPECT_EQ (nullptr, cache->getNewest (index)) << index;
        EXPECT_EQ (0u, cache->getBudget (index)) << index;
        EXPECT_FALSE (cache->canTakeAnother (index)) << index;
    }
    // countUsable() tells the two cases apart: -1 for an index beyond the slots, 0 for an empty
    // slot.
    EXPECT_EQ (-1, cache->countUsable (8));
    EXPECT_EQ (0, cache->countUsable (7));
    EXPECT_NE (nullptr, cache->acquireImage (-1, 0, -1, frameBytes, fps)) << "a negative index is list 0";
    // Blocks are still free and 500 is far from the picture at 0, so the doubled size alone causes
    // the refusal.
    EXPECT_EQ (nullptr, cache->acquireImage (0, 500, -1, frameBytes * 2, fps)) << "no block of another size";
}

TEST_F (CacheFixture, TheCoveringListIsFoundByItsRangeWidenedBy100Ms)
{
    build (5);
    decoded (1000);
    decoded (1040);
    decoded (3000, 1);
    // List 0 spans 1000 to 1080, the last picture's frame included, and widened it covers 900 to
    // 1180. So 1180 is still inside and 1200 is not.
    EXPECT_EQ (0, cache->findCoveringList (950, fps));
    EXPECT_EQ (0, cache->findCoveringList (1180, fps));
    EXPECT_EQ (-1, cache->findCoveringList (1200, fps));
    EXPECT_EQ (1, cache->findCoveringList (3050, fps));
    EXPECT_EQ (-1, cache->findCoveringList (-5, fps));
}

} // namespace image_cache_test
} // namespace video_test
