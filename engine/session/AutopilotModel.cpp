/*
 * Reads the grid into a pattern's working state, steps the pattern when the beat count moves, and
 * carries its actions to the pads. Steps fill writeQueue; handOver swaps it with readQueue, and
 * deliverActions empties that and marks it drained, which permits the next swap.
 */
#include "engine/session/AutopilotModel.h"

#include <chrono>
#include <functional>
#include <thread>

namespace marlowfen_engine
{

AutopilotModel::AutopilotModel (const juce::String& modelName) : name (modelName)
{
    // queue() refuses to grow past this room, and swapping or clearing the vectors keeps it, so no
    // action allocates on the audio thread.
    writeQueue.reserve (maxQueuedActions);
    readQueue.reserve (maxQueuedActions);
    rowMinQuantize.fill (1.0);
}

double AutopilotModel::quantizeBeats (int index) noexcept
{
    static constexpr double lengths[] = { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0 };
    return juce::isPositiveAndBelow (index, 9) ? lengths[index] : 1.0;
}

std::mt19937& AutopilotModel::generator() noexcept
{
    // Seeded from the clock and the thread: no system call, so the audio thread may make its own.
    thread_local std::mt19937 threadGenerator ((std::uint32_t) std::chrono::steady_clock::now().time_since_epoch().count()
                                               ^ (std::uint32_t) std::hash<std::thread::id>() (std::this_thread::get_id()));
    return threadGenerator;
}

void AutopilotModel::seedRandomForThisThread (std::uint32_t seed) noexcept
{
    generator().seed (seed);
}

int AutopilotModel::randomBelow (int count) noexcept
{
    if (count <= 1)
        return 0;

    // Drawn by hand rather than with a distribution: the same seed gives the same pattern everywhere.
    const auto limit = (std::uint32_t) count;
    // Numbers at or above the largest multiple of count are drawn again, as they would favour the
    // low results: for a count of 10 the bound is 4294967290, and the six values from there up are
    // rejected.
    const auto bound = (std::mt19937::max() / limit) * limit;
    std::uint32_t value;
    do
        value = (std::uint32_t) generator()();
    while (value >= bound);
    return (int) (value % limit);
}

void AutopilotModel::configure (const AutopilotGrid& g, double beats)
{
    grid = &g;
    setAdvanceBeats (beats);
    rowMinQuantize.fill (1.0);
    std::array<bool, 16> rowSeen {};
    columns = juce::jlimit (0, (int) rowMinQuantize.size(), g.getColumnCount());
    rows = juce::jlimit (0, (int) rowMinQuantize.size(), g.getRowCount());
    allEmpty = true;

    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows && g.hasPad (column, row); ++row)
        {
            const double length = quantizeBeats (g.getQuantizeIndex (column, row));
            auto& least = rowMinQuantize[(std::size_t) row];
            // The first pad of a row replaces the initial 1.0 instead of being compared with it: a
            // row with lengths 4 and 8 gives 4, not 1.
            least = rowSeen[(std::size_t) row] ? juce::jmin (least, length) : length;
            rowSeen[(std::size_t) row] = true;
            allEmpty = allEmpty && ! g.holdsMedia (column, row);
        }

    if (! allEmpty)
    {
        reset();
        // A flag, because configure also runs on the audio thread while pad requests belong to the
        // message thread.
        stopAllRequested.store (true);
    }
}

void AutopilotModel::stop() noexcept
{
    if (allEmpty || grid == nullptr)
        return;

    stopped();
    // What the message thread has not taken yet would start pads of a pattern that is over.
    if (! readQueueDrained.load())
    {
        // This queue is the message thread's until drained, so the caller must keep deliverActions
        // out meanwhile, as Autopilot does with its lock.
        readQueue.clear();
        readQueueDrained.store (true);
    }
    writeQueue.clear();

    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows && grid->hasPad (column, row); ++row)
            if (grid->getPlayMode (column, row) != 0)
                queue (column, row, false, 3);

    lastPosition = -1.0;
}

bool AutopilotModel::advance (double beatPosition) noexcept
{
    if (! allEmpty && beatPosition != lastPosition)
    {
        lastPosition = beatPosition;
        step (beatPosition);
    }

    // Tried even when nothing was stepped, so actions held back by an undrained queue leave in a
    // later block.
    return handOver();
}

bool AutopilotModel::handOver() noexcept
{
    if (writeQueue.empty() || ! readQueueDrained.load())
        return false;

    std::swap (writeQueue, readQueue);
    // Cleared after the swap: once this is false, the message thread may read the queue.
    readQueueDrained.store (false);
    return true;
}

void AutopilotModel::queue (int column, int row, bool on, int quantizeIndex) noexcept
{
    if (writeQueue.size() < writeQueue.capacity())
        writeQueue.push_back ({ column, row, on, quantizeIndex });
}

void AutopilotModel::deliverActions (AutopilotGrid& target)
{
    // The general stop goes first, or it would cancel the starts queued after it. It covers the
    // full grid size, beyond the columns and rows in use.
    if (stopAllRequested.exchange (false))
        for (int column = 0; column < target.getGridSize(); ++column)
            for (int row = 0; row < target.getGridSize(); ++row)
                target.requestFromAutopilot (column, row, false, 5);

    if (readQueueDrained.load())
        return;

    for (const auto& action : readQueue)
        target.requestFromAutopilot (action.column, action.row, action.on, action.quantizeIndex);

    readQueue.clear();
    readQueueDrained.store (true);
}

} // namespace marlowfen_engine
