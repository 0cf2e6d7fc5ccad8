#pragma once

#include "fx/audio/ChannelsBuffer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <vector>

namespace marlowfen_engine
{

/** A few threads that render the session's columns beside the audio thread, so that a block whose
    columns cost more than a core can give still ends in time on a machine with several.

    Per block the audio thread hands over a batch, columns 0 .. count - 1. Each column is rendered
    whole by one call of the renderer, on whichever thread claims it first; the audio thread claims
    columns too, so a batch never waits for a worker to wake, and a column renders nothing another
    column reads. The caller mixes the columns afterwards in their order, so the sum, and so the
    output, is the same sample for sample whichever threads rendered them and however many there are.

    The audio thread waits for the columns the workers took until the batch's deadline. A column not
    done by then is silent in that block: waiting longer would make the whole output late, and
    mixing its output into a later block would put it out of time with the others. While such a
    late batch still runs, its columns' pads belong to their workers, so the session plays the next
    blocks silent, touching nothing, until it ends (catchUp), and renders them unheard afterwards;
    the late output is dropped. A batch without a deadline (offline rendering) is waited for to its
    end.

    The hand-over takes no lock and allocates nothing: one atomic ticket holds the batch's column
    count and the next column to claim, a counting semaphore wakes the workers and a second one tells
    the audio thread that a worker finished the batch's last column. Their post and the bounded wait
    are the only system calls the audio thread makes. Workers take the audio thread's scheduling
    policy and priority. */
class ColumnWorkers
{
public:
    /** Renders one column. Called on the audio thread or a worker, one call per column and batch. */
    class Renderer
    {
    public:
        virtual ~Renderer() = default;
        virtual void renderColumn (int column) noexcept = 0;
    };

    /** Entered by a worker around each batch's work, beside the marks the engine sets itself (a
        test marks the worker for the allocation guard here). Worker threads. */
    class WorkerSection
    {
    public:
        virtual ~WorkerSection() = default;
        virtual void enter() noexcept = 0;
        virtual void leave() noexcept = 0;
    };

    static constexpr int maxWorkers = 3, maxColumns = 64;

    explicit ColumnWorkers (Renderer& renderer);
    /** Stops the workers; waits for a late batch to end first. */
    ~ColumnWorkers();

    /** A few: one fewer than the cores this process may run on, at most maxWorkers; none on one core. */
    static int workersForThisMachine();

    /** Stops the workers there are and starts count new ones (0: the audio thread renders alone).
        While no block runs (the caller holds the callback lock); waits for a late batch to end. */
    void setNumWorkers (int count);
    int getNumWorkers() const noexcept { return (int) workers.size(); }
    /** Sizes each worker's own effect scratch for blocks up to maximumBlockSize. While no block runs. */
    void prepare (int maximumBlockSize);
    /** Waits without bound for a batch that missed its deadline to end: its workers still render
        columns, so whatever changes the graph (under the callback lock) or prepares or releases it
        must first call this. While no block runs. */
    void settle();
    /** Null for none. While no block runs. */
    void setWorkerSection (WorkerSection* section) noexcept { workerSection.store (section); }

    /** Audio thread, before a block touches any column: false while a batch that missed its deadline
        still runs after waiting for it up to this deadline (null: no bound). The block must then
        leave every column alone. */
    bool catchUp (const timespec* deadline) noexcept;
    /** Audio thread: renders columns 0 .. count - 1 (at most maxColumns) and returns once all are done
        or, with a deadline (CLOCK_MONOTONIC), once it passed. isColumnDone then tells which to mix. */
    void render (int count, const timespec* deadline) noexcept;
    /** Audio thread, after render: whether the column was rendered for this block. */
    bool isColumnDone (int column) const noexcept;

    /** Blocks played silent since construction because a batch was late. Any thread. */
    std::int64_t getNumSilencedBlocks() const noexcept { return silencedBlocks.load (std::memory_order_relaxed); }
    /** Batches that missed their block's deadline since construction. Any thread. */
    std::int64_t getNumLateBatches() const noexcept { return lateBatches.load (std::memory_order_relaxed); }

private:
    class Worker;

    Renderer& renderer;
    std::vector<std::unique_ptr<Worker>> workers;
    sem_t wake {}, finished {};
    std::atomic<bool> stopping { false };
    std::atomic<WorkerSection*> workerSection { nullptr };
    int scratchBlockSize = 0;

    // The batch: the column count in the high half, the next column to claim in the low half.
    std::atomic<std::uint64_t> ticket { 0 };
    std::atomic<int> unfinished { 0 };
    std::uint32_t batch = 0;   // written by the audio thread before the ticket publishes it
    int batchColumns = 0;      // audio thread
    std::array<std::atomic<std::uint32_t>, maxColumns> doneInBatch {};
    bool late = false;   // audio thread: a batch missed its deadline and still runs
    std::atomic<std::int64_t> silencedBlocks { 0 }, lateBatches { 0 };

    // The audio thread's scheduling, taken by the workers when it changes.
    std::atomic<pthread_t> audioThread {};
    std::atomic<int> audioPolicy { SCHED_OTHER }, audioPriority { 0 }, schedulingSerial { 0 };

    /** Claims and renders columns until none is left; true when this call finished the batch's last. */
    bool renderClaimed() noexcept;
    void noteAudioThread() noexcept;
    /** Waits for the batch's last column, up to the deadline (null: no bound); false when it passed. */
    bool awaitFinished (const timespec* deadline) noexcept;
    void stopWorkers();
    void runWorker (Worker& worker);
};

} // namespace marlowfen_engine
