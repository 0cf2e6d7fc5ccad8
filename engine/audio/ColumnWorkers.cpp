#include "engine/audio/ColumnWorkers.h"

#include "control/RealTimeStatePoster.h"
#include "fx/fx/Fx.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>

namespace marlowfen_engine
{

namespace column_workers
{
constexpr std::uint64_t countShift = 32, indexMask = 0xffffffffu;

/** Waits for the semaphore, again when a signal interrupts the wait. */
void waitFor (sem_t& semaphore) noexcept
{
    while (sem_wait (&semaphore) != 0 && errno == EINTR)
    {
    }
}
} // namespace column_workers

/** One worker thread, with the effect scratch it renders with. */
class ColumnWorkers::Worker
{
public:
    audio::ChannelsBuffer scratch;
    int schedulingTaken = 0;
    std::thread thread;
};

ColumnWorkers::ColumnWorkers (Renderer& columnRenderer) : renderer (columnRenderer)
{
    sem_init (&wake, 0, 0);
    sem_init (&finished, 0, 0);
}

ColumnWorkers::~ColumnWorkers()
{
    stopWorkers();
    sem_destroy (&wake);
    sem_destroy (&finished);
}

int ColumnWorkers::workersForThisMachine()
{
    cpu_set_t cores;
    CPU_ZERO (&cores);
    const int available = sched_getaffinity (0, sizeof (cores), &cores) == 0 ? CPU_COUNT (&cores)
                                                                              : (int) std::thread::hardware_concurrency();
    return std::clamp (available - 1, 0, maxWorkers);
}

void ColumnWorkers::setNumWorkers (int count)
{
    stopWorkers();
    count = std::clamp (count, 0, maxWorkers);
    for (int i = 0; i < count; ++i)
    {
        auto worker = std::make_unique<Worker>();
        fx::Fx::allocateScratch (worker->scratch, { 0.0, scratchBlockSize });
        worker->thread = std::thread ([this, w = worker.get()] { runWorker (*w); });
        pthread_setname_np (worker->thread.native_handle(), "ColumnWorker");
        workers.push_back (std::move (worker));
    }
}

void ColumnWorkers::prepare (int maximumBlockSize)
{
    settle();
    scratchBlockSize = maximumBlockSize;
    for (auto& worker : workers)
        fx::Fx::allocateScratch (worker->scratch, { 0.0, maximumBlockSize });
}

void ColumnWorkers::settle()
{
    // A late batch's columns are still being rendered: its last worker posts when it ends.
    if (late)
    {
        column_workers::waitFor (finished);
        late = false;
    }
}

void ColumnWorkers::stopWorkers()
{
    settle();
    stopping.store (true);
    for (size_t i = 0; i < workers.size(); ++i)
        sem_post (&wake);
    for (auto& worker : workers)
        worker->thread.join();
    workers.clear();
    stopping.store (false);
    // Wake-ups the stopped workers left unused would wake the next ones for nothing.
    while (sem_trywait (&wake) == 0)
    {
    }
}

void ColumnWorkers::runWorker (Worker& worker)
{
    for (;;)
    {
        // Between batches a worker sleeps without bound: it holds nothing the audio thread waits for.
        column_workers::waitFor (wake);
        if (stopping.load())
            return;

        if (const auto serial = schedulingSerial.load (std::memory_order_acquire); serial != worker.schedulingTaken)
        {
            worker.schedulingTaken = serial;
            sched_param parameter {};
            parameter.sched_priority = audioPriority.load();
            // Without the right to real-time scheduling the worker keeps its own: it still helps.
            pthread_setschedparam (pthread_self(), audioPolicy.load(), &parameter);
        }

        auto* section = workerSection.load();
        if (section != nullptr)
            section->enter();
        {
            const control::RealTimeStatePoster::ScopedRealTimeThread realTime;
            const fx::Fx::ScopedThreadScratch ownScratch (worker.scratch);
            if (renderClaimed())
                sem_post (&finished);
        }
        if (section != nullptr)
            section->leave();
    }
}

bool ColumnWorkers::renderClaimed() noexcept
{
    bool finishedLast = false;
    for (;;)
    {
        const auto claim = ticket.fetch_add (1, std::memory_order_acq_rel);
        const auto column = (int) (claim & column_workers::indexMask);
        if (column >= (int) (claim >> column_workers::countShift))
            return finishedLast;

        renderer.renderColumn (column);
        doneInBatch[(size_t) column].store (batch, std::memory_order_release);
        finishedLast = unfinished.fetch_sub (1, std::memory_order_acq_rel) == 1;
    }
}

void ColumnWorkers::noteAudioThread() noexcept
{
    // Once a device run: the callback's thread changes only when the device starts again.
    const auto self = pthread_self();
    if (pthread_equal (self, audioThread.load (std::memory_order_relaxed)) != 0)
        return;
    audioThread.store (self, std::memory_order_relaxed);
    int policy = SCHED_OTHER;
    sched_param parameter {};
    if (pthread_getschedparam (self, &policy, &parameter) != 0)
        return;
    audioPolicy.store (policy);
    audioPriority.store (parameter.sched_priority);
    schedulingSerial.fetch_add (1, std::memory_order_release);
}

bool ColumnWorkers::awaitFinished (const timespec* deadline) noexcept
{
    bool posted = true;
    if (deadline == nullptr)
        column_workers::waitFor (finished);
    else
        while ((posted = sem_clockwait (&finished, CLOCK_MONOTONIC, deadline) == 0) == false && errno == EINTR)
        {
        }
    // The count the last worker took to zero: reading it orders everything the workers wrote before
    // (their columns, their reads of the batch) ahead of what the caller does next.
    if (posted)
        (void) unfinished.load (std::memory_order_acquire);
    return posted;
}

bool ColumnWorkers::catchUp (const timespec* deadline) noexcept
{
    if (late && awaitFinished (deadline))
        late = false;
    if (late)
        silencedBlocks.fetch_add (1, std::memory_order_relaxed);
    return ! late;
}

void ColumnWorkers::render (int count, const timespec* deadline) noexcept
{
    batchColumns = 0;
    if (! catchUp (deadline))
        return;
    count = std::clamp (count, 0, maxColumns);
    if (count == 0)
        return;

    noteAudioThread();
    ++batch;
    batchColumns = count;
    unfinished.store (count, std::memory_order_relaxed);
    ticket.store ((std::uint64_t) count << column_workers::countShift, std::memory_order_release);
    // The audio thread renders too: a worker is woken only for a column it may find left.
    for (int i = 0; i < std::min (getNumWorkers(), count - 1); ++i)
        sem_post (&wake);

    if (renderClaimed())
        return;
    // A worker finished the last column, or will: it posts once.
    late = ! awaitFinished (deadline);
    if (late)
        lateBatches.fetch_add (1, std::memory_order_relaxed);
}

bool ColumnWorkers::isColumnDone (int column) const noexcept
{
    return column >= 0 && column < batchColumns
           && doneInBatch[(size_t) column].load (std::memory_order_acquire) == batch;
}

} // namespace marlowfen_engine
