/*
 * Checks a cache that divides one storage area, on the heap or in a mapped file, into equal blocks
 * of the current frame size. Callers acquire a block by exact size and give it back by its start
 * address, and the tests follow that cycle through the free count. They also cover changes of
 * frame size, the life of backing files, and two threads using one cache at once.
 */
#include "tests/support/TempFolder.h"
#include "video/core/FrameCache.h"

#include <gmock/gmock.h>

#include <cstring>
#include <thread>

namespace video
{
namespace frame_cache_test
{

using Storage = FrameCache::Storage;

struct BlockCount
{
    std::uint64_t storage, frame;
    int blocks;
};

TEST (FrameCache, BlockCountFollowsTheSizesUpToTheCap)
{
    // The count is storage divided by frame size, rounded down: 16588800 / 8294400 gives 2, and
    // 1000 / 1001 gives 0. One-byte frames would give 16588800 blocks, so the cap applies. A frame
    // size of zero reports -1, which keeps "not set" apart from "too large to fit".
    const BlockCount cases[] = {
        { 16588800, 1920 * 1080 * 4, 2 }, // two full-HD frames
        { 16588800, 1, FrameCache::maxBlocks },
        { 1000, 1001, 0 },
        { 1000, 0, -1 }, // no frame size yet
    };
    for (const auto& c : cases)
    {
        FrameCache cache (c.storage, c.frame, Storage::heap);
        EXPECT_TRUE (cache.isValid());
        EXPECT_EQ (c.blocks, cache.getNumFree()) << c.storage << " / " << c.frame;
        // A request for zero bytes gets nothing, even from the cache whose frame size is itself
        // zero.
        EXPECT_EQ (nullptr, cache.acquire (0));
    }
}

TEST (FrameCache, HandsOutEachBlockOnceAndTakesItBackOnce)
{
    FrameCache cache (4000, 1000, Storage::heap);
    // The size must match the frame size exactly: 999 bytes would fit a block of 1000 and are
    // still refused.
    EXPECT_EQ (nullptr, cache.acquire (999));
    EXPECT_EQ (nullptr, cache.acquire (1001));

    std::vector<std::uint8_t*> blocks;
    while (auto* block = static_cast<std::uint8_t*> (cache.acquire (1000)))
        blocks.push_back (block);
    ASSERT_EQ (4u, blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        std::memset (blocks[i], (int) i + 1, 1000); // payloads do not overlap each other
    // Read back only after every block was filled: had a later block overlapped an earlier one,
    // its fill would have replaced that last byte.
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ ((std::uint8_t) (i + 1), blocks[i][999]);

    int outside = 0;
    // None of these four pointers is the start of a block, so each release is ignored and the
    // count stays at 0.
    cache.release (&outside);
    cache.release (nullptr);
    cache.release (blocks[0] + 1); // inside a block, not its start
    cache.release (blocks[0] - FrameCache::headerBytes);
    EXPECT_EQ (0, cache.getNumFree());

    cache.release (blocks[1]);
    cache.release (blocks[1]); // twice: it must not come back twice
    EXPECT_EQ (1, cache.getNumFree());
    // Only this block is free, so it must be the one returned; the refusal after it shows that the
    // second release added nothing.
    EXPECT_EQ (blocks[1], cache.acquire (1000));
    EXPECT_EQ (nullptr, cache.acquire (1000));

    // All four blocks are out at this point, and the reset makes them free without any release.
    // The new size then divides the same 4000 bytes into two blocks.
    cache.reset();
    EXPECT_EQ (4, cache.getNumFree());
    cache.setFrameSize (2000);
    EXPECT_EQ (2, cache.getNumFree());
    cache.release (blocks[3]); // a block of the old size is not one of the new ones
    EXPECT_EQ (2, cache.getNumFree());
}

TEST (FrameCache, FileBackedCachesUseTheirWholeStorageAndTidyUp)
{
    // 12345 + 16000 is not a multiple of ten: the file must still cover the last block's end.
    FrameCache first (12345, 12345, Storage::mappedFile);
    FrameCache second (12345, 4000, Storage::mappedFile);
    ASSERT_TRUE (first.isValid());
    ASSERT_TRUE (second.isValid());
    EXPECT_NE (first.getFile(), second.getFile());
    EXPECT_TRUE (first.getFile().getFileName().startsWith ("zentrova_cache"));

    // Writing the last byte of each block reaches the far end of the mapping; touching a page
    // wholly past the end of the file would stop the process with a bus error.
    for (auto* cache : { &first, &second })
        while (auto* block = static_cast<std::uint8_t*> (cache->acquire (cache->getFrameSize())))
            block[cache->getFrameSize() - 1] = 0xab;

    const auto firstFile = first.getFile();
    auto gone = std::make_unique<FrameCache> (100, 10, Storage::mappedFile);
    const auto goneFile = gone->getFile();
    EXPECT_TRUE (goneFile.existsAsFile());
    gone.reset();
    EXPECT_FALSE (goneFile.existsAsFile());
    EXPECT_TRUE (firstFile.existsAsFile());
}

TEST (FrameCache, ANamedFileIsKeptAndReused)
{
    const auto folder = test_support::createUniqueTempFolder ("frame-cache-");
    const auto path = folder.getChildFile ("recorder.mem");
    {
        FrameCache cache (5000, 1000, Storage::mappedFile, path.getFullPathName());
        ASSERT_TRUE (cache.isValid());
        *static_cast<std::uint8_t*> (cache.acquire (1000)) = 0x5a;
    }
    EXPECT_TRUE (path.existsAsFile());
    {
        FrameCache again (5000, 1000, Storage::mappedFile, path.getFullPathName());
        ASSERT_TRUE (again.isValid());
        // Both caches make their first acquire with the same sizes, so the byte is looked for
        // where the earlier cache wrote it.
        EXPECT_EQ (0x5a, *static_cast<std::uint8_t*> (again.acquire (1000))); // same file, not refilled
    }
    path.replaceWithText ("short"); // too small: filled afresh
    FrameCache refilled (5000, 1000, Storage::mappedFile, path.getFullPathName());
    EXPECT_TRUE (refilled.isValid());
    EXPECT_EQ (5, refilled.getNumFree());
    folder.deleteRecursively();
}

TEST (FrameCache, ADecoderAndTheRenderThreadShareOneCache)
{
    FrameCache cache (64 * 100, 100, Storage::heap);
    std::atomic<bool> done { false };
    std::vector<void*> handedOver;
    std::mutex handOver;
    // The mutex guards only the list between the threads. Acquire and release on the cache itself
    // run at the same time without it.
    std::thread decoder ([&] {
        for (int i = 0; i < 5000; ++i)
            if (auto* block = cache.acquire (100))
            {
                const std::lock_guard<std::mutex> guard (handOver);
                handedOver.push_back (block);
            }
        done = true;
    });
    while (! done.load())
    {
        std::vector<void*> taken;
        {
            const std::lock_guard<std::mutex> guard (handOver);
            // Swapping empties the list in one step, so the decoder is not held up while the
            // blocks are released.
            taken.swap (handedOver);
        }
        for (auto* block : taken)
        {
            cache.release (block);
            cache.release (block); // a careless double release
        }
    }
    decoder.join();
    // The decoder may hand over blocks after the last swap and before it sets the flag; they are
    // released here, or the count would fall short of 64.
    for (auto* block : handedOver)
        cache.release (block);
    EXPECT_EQ (64, cache.getNumFree());
}

} // namespace frame_cache_test
} // namespace video
