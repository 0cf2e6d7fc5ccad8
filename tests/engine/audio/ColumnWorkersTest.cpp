#include "engine/audio/ColumnWorkers.h"

#include "tests/engine/audio/GuardedWorkers.h"
#include "tests/engine/audio/SpinUntil.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace column_workers_tests
{

using marlowfen_engine::ColumnWorkers;
using Guard = test_support::AllocationGuard;
using engine_tests::spinUntil;

timespec deadlineIn (std::chrono::milliseconds wait)
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    const auto nanoseconds = (long long) now.tv_nsec + std::chrono::nanoseconds (wait).count();
    now.tv_sec += (time_t) (nanoseconds / 1000000000);
    now.tv_nsec = (long) (nanoseconds % 1000000000);
    return now;
}

/** The deadline of the blocks that try for a late column. A try whose column 1 went to the block's
    thread is on time however slowly its worker finishes column 0, and must not count as late: a
    worker a loaded machine leaves unscheduled for tens of milliseconds made such a try late, and
    the counts of late and silenced blocks then included it. The try that stalls waits it out. */
timespec tryDeadline()
{
    return deadlineIn (std::chrono::seconds (5));
}

/** Counts the renders of each column and remembers the thread of the last. */
struct CountingRenderer : ColumnWorkers::Renderer
{
    std::array<std::atomic<int>, ColumnWorkers::maxColumns> renders {};
    std::array<std::atomic<std::thread::id>, ColumnWorkers::maxColumns> renderedOn {};

    void renderColumn (int column) noexcept override
    {
        renderedOn[(size_t) column].store (std::this_thread::get_id());
        renders[(size_t) column].fetch_add (1);
    }
};

TEST (ColumnWorkers, EveryColumnIsRenderedOnceABlockWhateverTheNumberOfWorkers)
{
    for (int workers : { 0, 1, ColumnWorkers::maxWorkers })
    {
        CountingRenderer renderer;
        ColumnWorkers pool (renderer);
        pool.setNumWorkers (workers);
        ASSERT_EQ (pool.getNumWorkers(), workers);

        std::array<int, ColumnWorkers::maxColumns> expected {};
        for (int block = 0; block < 3000; ++block)
        {
            // Batches shorter and longer than the pool, the empty one and a hostile count among them.
            const int count = block % 7 == 0 ? 1000 : block % 19;
            pool.render (count, nullptr);
            const int rendered = std::min (count, ColumnWorkers::maxColumns);
            for (int c = 0; c < rendered; ++c)
            {
                ++expected[(size_t) c];
                ASSERT_TRUE (pool.isColumnDone (c)) << workers << " workers, block " << block << ", column " << c;
            }
            EXPECT_FALSE (pool.isColumnDone (rendered));
            EXPECT_FALSE (pool.isColumnDone (-1));
        }
        for (int c = 0; c < ColumnWorkers::maxColumns; ++c)
            EXPECT_EQ (renderer.renders[(size_t) c].load(), expected[(size_t) c]) << workers << " workers, column " << c;
    }
}

/** Whichever thread takes column 0 holds it until column 1 was rendered elsewhere: only a worker
    rendering beside the block's thread lets the batch end. */
struct SideBySideRenderer : CountingRenderer
{
    std::atomic<bool> sawSideBySide { false };

    void renderColumn (int column) noexcept override
    {
        if (column == 0)
            sawSideBySide.store (spinUntil ([this] { return renders[1].load() > renders[0].load(); })
                                 && renderedOn[1].load() != std::this_thread::get_id());
        CountingRenderer::renderColumn (column);
    }
};

TEST (ColumnWorkers, ColumnsRenderAtTheSameTimeOnSeveralThreads)
{
    SideBySideRenderer renderer;
    ColumnWorkers pool (renderer);
    pool.setNumWorkers (2);
    for (int block = 0; block < 20; ++block)
    {
        pool.render (2, nullptr);
        ASSERT_TRUE (renderer.sawSideBySide.load()) << "block " << block;
        ASSERT_TRUE (pool.isColumnDone (0) && pool.isColumnDone (1));
    }
}

/** Column 1 stalls on a worker until released; the block's thread makes sure it is a worker's. */
struct StallingRenderer : CountingRenderer
{
    std::thread::id blockThread = std::this_thread::get_id();
    std::atomic<bool> release { false }, stalling { false };

    void renderColumn (int column) noexcept override
    {
        if (column == 0 && std::this_thread::get_id() == blockThread)
            spinUntil ([this] { return stalling.load(); });
        if (column == 1 && std::this_thread::get_id() != blockThread)
        {
            stalling.store (true);
            spinUntil ([this] { return release.load(); });
        }
        CountingRenderer::renderColumn (column);
    }
};

TEST (ColumnWorkers, AColumnLateForItsBlockIsLeftOutAndTheBlocksAfterWaitUntilItEnds)
{
    StallingRenderer renderer;
    ColumnWorkers pool (renderer);
    pool.setNumWorkers (2);

    // Both columns are claimed at once: whichever thread claims column 0 first, column 1 ends up on a
    // worker for the scenario only when the block's thread took column 0.
    for (int attempt = 0; attempt < 1000 && ! renderer.stalling.load(); ++attempt)
    {
        const auto deadline = tryDeadline();
        pool.render (2, &deadline);
    }
    ASSERT_TRUE (renderer.stalling.load());

    EXPECT_TRUE (pool.isColumnDone (0));
    EXPECT_FALSE (pool.isColumnDone (1)) << "a column past its deadline is silent in its block";
    const auto later = deadlineIn (std::chrono::milliseconds (5));
    EXPECT_FALSE (pool.catchUp (&later)) << "its worker still renders it";
    pool.render (2, &later);
    EXPECT_FALSE (pool.isColumnDone (0)) << "a block while the late one runs renders nothing";
    EXPECT_EQ (pool.getNumSilencedBlocks(), 2);
    EXPECT_EQ (pool.getNumLateBatches(), 1) << "the blocks that waited for it made batches late too";
    EXPECT_EQ (renderer.renders[0].load(), renderer.renders[1].load() + 1);

    renderer.release.store (true);
    EXPECT_TRUE (pool.catchUp (nullptr));
    pool.render (2, nullptr);
    EXPECT_TRUE (pool.isColumnDone (0) && pool.isColumnDone (1));
    EXPECT_EQ (renderer.renders[0].load(), renderer.renders[1].load());
}

TEST (ColumnWorkers, WorkersStopWhileABatchIsLate)
{
    StallingRenderer renderer;
    std::optional<ColumnWorkers> pool (std::in_place, renderer);
    pool->setNumWorkers (2);
    for (int attempt = 0; attempt < 1000 && ! renderer.stalling.load(); ++attempt)
    {
        const auto deadline = tryDeadline();
        pool->render (2, &deadline);
    }
    ASSERT_TRUE (renderer.stalling.load());

    std::thread releaser ([&] {
        std::this_thread::yield();
        renderer.release.store (true);
    });
    pool.reset();   // waits for the late column, then stops the workers
    releaser.join();
    EXPECT_EQ (renderer.renders[0].load(), renderer.renders[1].load());
}

using engine_tests::GuardedWorkers;

/** Once told to, allocates whenever a worker renders; the block's thread then holds its first
    column until a worker has, so that one certainly did. */
struct AllocatingRenderer : CountingRenderer
{
    std::atomic<bool> allocateOnWorkers { false }, workerAllocated { false };
    std::thread::id blockThread = std::this_thread::get_id();

    void renderColumn (int column) noexcept override
    {
        if (allocateOnWorkers.load())
        {
            if (std::this_thread::get_id() != blockThread)
            {
                void* volatile kept = std::malloc (32);
                std::free (kept);
                workerAllocated.store (true);
            }
            else
            {
                spinUntil ([this] { return workerAllocated.load(); });
            }
        }
        CountingRenderer::renderColumn (column);
    }
};

TEST (ColumnWorkers, TheHandOverIsNoOffenceAndTheGuardWatchesTheWorkers)
{
    AllocatingRenderer renderer;
    GuardedWorkers guarded;
    ColumnWorkers pool (renderer);
    pool.setWorkerSection (&guarded);
    pool.setNumWorkers (ColumnWorkers::maxWorkers);

    const auto renderBlocks = [&] (int count) {
        for (int block = 0; block < count; ++block)
        {
            const auto deadline = deadlineIn (std::chrono::seconds (30));
            Guard::ScopedRealTimeSection realTime;
            pool.render (8, &deadline);
        }
    };
    Guard::resetViolations();
    renderBlocks (2000);
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
    if (Guard::seesLocksAndSystemCalls())
        EXPECT_GT (Guard::getSemaphoreCalls(), 0);

    renderer.allocateOnWorkers.store (true);
    renderBlocks (1);
    ASSERT_TRUE (renderer.workerAllocated.load());
    EXPECT_GT (Guard::getViolations (Guard::heapUse), 0) << "heap use on a worker is seen";
    Guard::resetViolations();
}

} // namespace column_workers_tests
