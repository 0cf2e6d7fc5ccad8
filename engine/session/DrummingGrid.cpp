/*
 * Builds the drumming pads with their processors and carries each pad's choice of column from the
 * message thread to the audio thread. A change of column is only noted, as a wanted column plus a
 * pending flag; the next applyPendingMoves compares wanted with applied columns and moves the
 * processors between groups. The active size is separate from this: it decides which pads report a
 * column and count as active, but moves no processor.
 */
#include "engine/session/DrummingGrid.h"

#include "engine/audio/MixerChannel.h"
#include "engine/session/Pad.h"

namespace marlowfen_engine
{

std::atomic<int> DrummingGrid::totalPadCount { 0 };

DrummingGrid::DrummingGrid (DeviceMapper* mapper, int size, std::vector<GroupAudioProcessor*> drummingGroups,
                            const GroupAudioProcessor::PadFactory& makeProcessor, const std::vector<MixerChannel*>& channels)
    : gridSize (juce::jmax (1, size)), groups (std::move (drummingGroups))
{
    // Exactly one entry per column from here on: missing groups become null, surplus ones are
    // dropped.
    groups.resize ((std::size_t) gridSize, nullptr);
    for (std::size_t k = 0; k < channels.size() && k < groups.size(); ++k)
        if (channels[k] != nullptr && groups[k] != nullptr)
            channels[k]->addGroupProcessor (*groups[k]);

    const int count = gridSize * gridSize;
    totalPadCount.store (count);
    activeProcessors = std::make_unique<std::atomic<bool>[]> ((std::size_t) count);
    wantedColumn = std::make_unique<std::atomic<int>[]> ((std::size_t) count);
    padColumn.assign ((std::size_t) count, -1);
    appliedColumn.assign ((std::size_t) count, -1);

    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<PadProcessor> processor (makeProcessor ? makeProcessor ("DrummingPad" + juce::String (i + 1), false) : nullptr);
        // Drumming columns are numbered after the grid's own. With N = 8, pad 10 gets column 8 + 1
        // = 9 and row 2.
        auto pad = std::make_unique<Pad> (mapper, gridSize + i / gridSize, Pad::drummingPad, i % gridSize);
        pad->registerControls();
        pad->setAudioProcessor (processor.get());
        processorIndex[processor.get()] = i;
        wantedColumn[(std::size_t) i].store (-1);
        processors.push_back (std::move (processor));
        pads.push_back (std::move (pad));
    }
}

DrummingGrid::~DrummingGrid()
{
    // The groups would delete the processors they hold: they are taken out first.
    for (int i = 0; i < (int) processors.size(); ++i)
        for (auto* group : groups)
            if (group != nullptr)
                group->removePad (processors[(std::size_t) i].get());

    // The pads were given bare pointers to the processors, so they go first.
    pads.clear();
    processors.clear();
}

Pad* DrummingGrid::getPad (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) pads.size()) ? pads[(std::size_t) index].get() : nullptr;
}

PadProcessor* DrummingGrid::getProcessor (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) processors.size()) ? processors[(std::size_t) index].get() : nullptr;
}

int DrummingGrid::indexOfPad (const Pad* pad) const noexcept
{
    for (int i = 0; i < (int) pads.size(); ++i)
        if (pads[(std::size_t) i].get() == pad && pad != nullptr)
            return i;
    return -1;
}

bool DrummingGrid::isInsideActiveSize (int index) const noexcept
{
    // With N = 8, index 34 is column 4, row 2, which lies outside a 4 x 4 active size. Both sizes
    // start at -1, so no pad is inside until setActiveSize is called.
    return index >= 0 && index / gridSize < activeColumns && index % gridSize < activeRows;
}

int DrummingGrid::getPadColumn (int index) const noexcept
{
    // The stored column survives while the pad is outside the active size and is reported again
    // once the size includes it.
    return isInsideActiveSize (index) && index < (int) padColumn.size() ? padColumn[(std::size_t) index] : -1;
}

int DrummingGrid::getPadColumn (const Pad* pad) const noexcept
{
    const int index = indexOfPad (pad);
    return index < 0 ? 0 : getPadColumn (index);
}

void DrummingGrid::setPadColumn (const Pad* pad, int column)
{
    setPadColumn (indexOfPad (pad), column);
}

void DrummingGrid::setPadColumn (int index, int column)
{
    if (! juce::isPositiveAndBelow (index, (int) padColumn.size()))
        return;

    // With 4 active columns, column 6 becomes 3. The limit applies only from two active columns
    // on.
    if (activeColumns >= 2 && column >= activeColumns)
        column = activeColumns - 1;

    // Only the grid's own columns have a group; anything else takes the pad out of every column.
    if (! juce::isPositiveAndBelow (column, gridSize))
        column = -1;

    if (padColumn[(std::size_t) index] == column)
        return;

    padColumn[(std::size_t) index] = column;
    // The column is stored before the flag is raised, so an audio thread that sees the flag also
    // sees the column.
    wantedColumn[(std::size_t) index].store (column);
    movesPending.store (true);
}

bool DrummingGrid::isProcessorActive (const PadProcessor* processor) const noexcept
{
    const auto found = processorIndex.find (processor);
    return found != processorIndex.end() && activeProcessors[(std::size_t) found->second].load();
}

void DrummingGrid::setActiveSize (int columns, int rows)
{
    if (columns == activeColumns && rows == activeRows)
        return;

    activeColumns = columns;
    activeRows = rows;
    for (int i = 0; i < (int) processors.size(); ++i)
        activeProcessors[(std::size_t) i].store (i / gridSize < columns && i % gridSize < rows);
}

void DrummingGrid::applyPendingMoves() noexcept
{
    // The flag is lowered before the columns are read. A change arriving during the loop raises it
    // again and is picked up by the next call at the latest.
    if (! movesPending.exchange (false))
        return;

    for (int i = 0; i < (int) appliedColumn.size(); ++i)
    {
        const int wanted = wantedColumn[(std::size_t) i].load();
        // The exchange records the new column as applied and passes the old one on as the group to
        // leave.
        if (wanted != appliedColumn[(std::size_t) i])
            moveProcessor (i, std::exchange (appliedColumn[(std::size_t) i], wanted), wanted);
    }
}

// Leaves the old group before joining the new one, so the processor is never in both. Column -1 or
// a null group skips that half: from -1 to 2 only adds, from 2 to -1 only removes.
void DrummingGrid::moveProcessor (int index, int from, int to) noexcept
{
    auto* processor = processors[(std::size_t) index].get();
    if (juce::isPositiveAndBelow (from, (int) groups.size()) && groups[(std::size_t) from] != nullptr)
        groups[(std::size_t) from]->removePad (processor);
    if (juce::isPositiveAndBelow (to, (int) groups.size()) && groups[(std::size_t) to] != nullptr)
        groups[(std::size_t) to]->addPad (processor);
}

} // namespace marlowfen_engine
