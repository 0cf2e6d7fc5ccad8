#include "TestMedia.h"

#include "video/core/FrameCache.h"
#include "video/media/DecodingClient.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

extern "C"
{
#include <libavutil/pixfmt.h>
}

namespace video_test
{
namespace server_pool_test
{

using video::FrameCache;
using video::SourceVideoServerPool;

/** The source side of a pool, with plain fields a test sets as the render thread would. */
struct FakeClient final : video::DecodingClient
{
    double getPosition() const override { return position.load(); }
    int getIteration() const override { return 0; }
    bool playsBackwards() const override { return false; }
    double getDuration() const override { return duration; }
    double getFrameRate() const override { return 25.0; }
    int getPictureSize() const override { return pictureSize; }
    juce::ReadWriteLock& getDecodingLock() override { return lock; }
    video::SourceVideoClientImageCache& getImageCache() override { return *cache; }

    std::atomic<double> position { -1.0 };
    double duration = 0.0;
    int pictureSize = 0;
    juce::ReadWriteLock lock;
    std::unique_ptr<video::SourceVideoClientImageCache> cache;
};

class SourceVideoServerPoolTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        media = new TestMedia();
        media->make ("clip.mp4", 80, 48, "25", 6, { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25" });
    }

    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    /** Opens the clip as the source does, with lists of `pictures` each (one list or two). */
    void open (int pictures, bool twoLists)
    {
        const auto size = 80 * 48 * 4;
        first = std::make_unique<FrameCache> ((std::uint64_t) pictures * size, size, FrameCache::Storage::heap);
        second = std::make_unique<FrameCache> ((std::uint64_t) pictures * size, size, FrameCache::Storage::heap);
        client.cache = std::make_unique<video::SourceVideoClientImageCache> (first.get(), twoLists ? second.get() : nullptr);
        pool = std::make_unique<SourceVideoServerPool> (client, AV_PIX_FMT_BGRA, twoLists);
        ASSERT_TRUE (pool->openAll (media->file ("clip.mp4").getFullPathName().toStdString(), false));
        client.duration = pool->getCurrentServer()->getDuration();
        client.pictureSize = pool->getCurrentServer()->getPictureSize();
        client.cache->init (0, first->getTotalSize(), (std::uint32_t) size, true);
        client.cache->init (1, twoLists ? second->getTotalSize() : 0, (std::uint32_t) size, true);
        client.cache->reset (-1);
    }

    /** Polls until the condition holds, at most a minute (the decoders run instrumented beside other
        suites under the sanitizers). */
    static bool eventually (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 6000; ++i)
        {
            if (condition())
                return true;
            juce::Thread::sleep (10);
        }
        return condition();
    }

    bool holds (double time)
    {
        client.cache->lockAll();
        auto* image = client.cache->findNearestInAny (time, 25.0);
        const bool found = image != nullptr && std::abs (image->getTime() - time) < 0.01;
        client.cache->unlockAll();
        return found;
    }

    static TestMedia* media;
    FakeClient client;
    std::unique_ptr<FrameCache> first, second;
    std::unique_ptr<SourceVideoServerPool> pool;
};

TestMedia* SourceVideoServerPoolTest::media = nullptr;

TEST_F (SourceVideoServerPoolTest, SpansAndMarginsFollowTheListsAndDecodingStaysWithinTheHorizon)
{
    open (101, true);
    client.position = 0.0;
    pool->wake();
    ASSERT_TRUE (eventually ([this] { return holds (240.0); }));
    EXPECT_DOUBLE_EQ (4000.0, pool->getListSpan());
    EXPECT_DOUBLE_EQ (80.0, SourceVideoServerPool::getBackOffMargin());
    EXPECT_DOUBLE_EQ (80.0, SourceVideoServerPool::getListMargin());
    pool->stop();
    EXPECT_FALSE (holds (400.0)) << "no more than 240 ms ahead of the position";
}

TEST_F (SourceVideoServerPoolTest, TheThreadEndsWithoutWakesAndAWakeStartsItAgain)
{
    open (20, true);
    client.position = 0.0;
    pool->wake();
    ASSERT_TRUE (eventually ([this] { return ! pool->isThreadRunning(); }));
    const auto cycles = pool->getNumCycles();
    client.position = 2000.0;
    pool->wake();
    EXPECT_TRUE (eventually ([this, cycles] { return holds (2000.0) && pool->getNumCycles() > cycles; }));
}

/** The lines the toolkit logs, among them the one it writes when it ends a thread by force. */
struct ToolkitLog final : juce::Logger
{
    ToolkitLog() { juce::Logger::setCurrentLogger (this); }
    ~ToolkitLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (message);
    }
    juce::StringArray getLines()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return lines;
    }

    std::mutex lock;
    juce::StringArray lines;
};

TEST_F (SourceVideoServerPoolTest, StopWaitsForACycleThatTakesLongerThanASecondAndTheDecoderStaysWhole)
{
    open (20, true);
    ToolkitLog log;
    // The render thread opening another file holds the decoding lock: the pool's cycle waits
    // for it inside, as it would behind a slow decode on a loaded machine.
    std::atomic<bool> stopped { false };
    std::thread stopper;
    {
        const juce::ScopedWriteLock busy (client.lock);
        client.position = 0.0;
        pool->wake();
        ASSERT_TRUE (eventually ([this] { return pool->isThreadRunning(); }));
        stopper = std::thread ([&] {
            pool->stop();
            stopped = true;
        });
        // Longer than any timeout after which the thread could have been ended by force.
        juce::Thread::sleep (1500);
        EXPECT_FALSE (stopped.load()) << "stop returned while the thread was still inside its cycle";
    }
    stopper.join();
    EXPECT_FALSE (pool->isThreadRunning());
    EXPECT_FALSE (log.getLines().joinIntoString ("\n").contains ("killing thread")) << log.getLines().joinIntoString ("\n");
    // The decoder was left between packets: it decodes on after a jump.
    client.position = 2000.0;
    pool->wake();
    EXPECT_TRUE (eventually ([this] { return holds (2000.0); }));
}

TEST_F (SourceVideoServerPoolTest, AJumpNearTheCueHandsTheCueServerTheCurrentSlot)
{
    open (50, true);
    auto* cueServer = pool->getServer (SourceVideoServerPool::cueSlot);
    auto* formerCurrent = pool->getCurrentServer();
    pool->setCuePosition (3000.0, false);
    ASSERT_TRUE (eventually ([cueServer] { return cueServer->getSeekTarget() == 3000.0; }));

    client.position = 3000.0;
    pool->wake();
    ASSERT_TRUE (eventually ([this] { return holds (3000.0); }));
    EXPECT_EQ (cueServer, pool->getCurrentServer());
    EXPECT_EQ (formerCurrent, pool->getServer (SourceVideoServerPool::cueSlot)) << "the cue role stays filled";
    EXPECT_TRUE (eventually ([formerCurrent] { return formerCurrent->getSeekTarget() == 3000.0; })) << "parked where the cue stood";
}

TEST_F (SourceVideoServerPoolTest, OneListMeansTwoServersAndTheLoopWrapsTheDecoder)
{
    open (12, false); // 480 ms of pictures: the loop's start is recycled by the time its end plays
    EXPECT_EQ (nullptr, pool->getServer (SourceVideoServerPool::cueSlot));
    ASSERT_NE (nullptr, pool->getServer (SourceVideoServerPool::loopSlot));
    pool->setCuePosition (1000.0, false); // no cue server: nothing happens

    pool->setLoopStart (1000.0, 0, false);
    pool->setLoopEnd (1400.0, 0);
    pool->setLoopActive (true);
    for (double position = 1000.0; position <= 1400.0; position += 40.0)
    {
        client.position = position;
        ASSERT_TRUE (eventually ([&] {
            pool->wake(); // each render pass wakes the pool
            return holds (position);
        })) << position;
    }
    // At the loop end the decoder has gone back to the loop start: its pictures come again.
    EXPECT_TRUE (eventually ([this] {
        pool->wake();
        return holds (1000.0) && holds (1040.0);
    }));
}

/** A pool thread starved while the render thread moves on (a loaded machine) sees the position
    jump towards the loop end. On one list the wrap recycles the oldest pictures for the loop
    start's: nothing decoded past the loop end may crowd out the pictures still to be shown. */
TEST_F (SourceVideoServerPoolTest, OnOneListAJumpTowardsTheLoopEndKeepsThePicturesStillToBeShownThroughTheWrap)
{
    open (12, false);
    pool->setLoopStart (1000.0, 0, false);
    pool->setLoopEnd (1400.0, 0);
    pool->setLoopActive (true);
    client.position = 1000.0;
    pool->wake();
    ASSERT_TRUE (eventually ([this] { return holds (1000.0) && ! pool->isThreadRunning(); }));

    client.position = 1320.0; // no cycle ran between the two positions
    pool->wake();
    ASSERT_TRUE (eventually ([this] { return holds (1000.0) && ! pool->isThreadRunning(); })) << "the loop start's pictures come";
    for (const double time : { 1320.0, 1360.0, 1400.0 })
        EXPECT_TRUE (holds (time)) << time;
}

} // namespace server_pool_test
} // namespace video_test
