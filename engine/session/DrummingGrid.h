#pragma once

#include "engine/audio/GroupAudioProcessor.h"
#include "engine/audio/SessionAudioProcessor.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace marlowfen_engine
{

class DeviceMapper;
class MixerChannel;
class Pad;

/** The second bank of pads: N x N drumming pads whose sound goes, pad by pad, into one of the grid's
    columns. Each drumming pad has its own audio processor, which plays inside the drumming group of
    the column it is routed to; a pad without a column is heard nowhere. Grid pads' sequencers play
    and record the drumming pads by their index (column slot index / N, row index mod N).

    Threads: columns and the active size change on the message thread; the groups' pad lists change
    only on the audio thread, in applyPendingMoves, which reads the wanted columns from atomics (no
    lock, no allocation: each group keeps room for every drumming pad). isProcessorActive: any thread.

    The grid owns its pads and their processors: it takes its processors out of the groups when it
    goes, so it must go before the groups, with no block running. */
class DrummingGrid : public DrummingRouting
{
public:
    /** gridSize N; groups: the drumming groups of columns 0 .. N-1 (not owned); channels: the mixer
        channels that take them as their drumming groups (not owned; may be empty in an engine
        without a mixer). Processors come from the factory, named "DrummingPad" and their number. */
    DrummingGrid (DeviceMapper* mapper, int gridSize, std::vector<GroupAudioProcessor*> groups,
                  const GroupAudioProcessor::PadFactory& makeProcessor, const std::vector<MixerChannel*>& channels = {});
    ~DrummingGrid() override;

    /** N x N of the last grid made: 64 or 100. Any thread. */
    static int getTotalPadCount() noexcept { return totalPadCount.load(); }

    int getGridSize() const noexcept { return gridSize; }
    int getNumPads() const noexcept { return (int) pads.size(); }
    /** Null outside the grid. */
    Pad* getPad (int index) const noexcept;
    PadProcessor* getProcessor (int index) const noexcept;
    int indexOfPad (const Pad* pad) const noexcept;

    bool isInsideActiveSize (int index) const noexcept;
    /** The column a pad inside the active size plays into, else -1. */
    int getPadColumn (int index) const noexcept;
    /** The same by pad; 0 for a pad that is not in this grid. */
    int getPadColumn (const Pad* pad) const noexcept;
    /** Routes the pad into a column (-1: none); a column beyond the last goes to the last. */
    void setPadColumn (int index, int column);
    void setPadColumn (const Pad* pad, int column);

    /** Whether the processor's pad lies inside the active size. Any thread. */
    bool isProcessorActive (const PadProcessor* processor) const noexcept;
    void setActiveSize (int columns, int rows);

    /** Moves the processors whose column changed into their new groups. Audio thread, before the
        groups render (or any thread while no block runs). */
    void applyPendingMoves() noexcept override;

private:
    static std::atomic<int> totalPadCount;

    const int gridSize;
    std::vector<GroupAudioProcessor*> groups;
    std::vector<std::unique_ptr<PadProcessor>> processors;
    std::vector<std::unique_ptr<Pad>> pads;
    std::map<const PadProcessor*, int> processorIndex;   // made at construction, read-only after
    std::unique_ptr<std::atomic<bool>[]> activeProcessors;
    /** Message thread: the column each pad is routed to; the audio thread reads the wanted one. */
    std::vector<int> padColumn;
    std::unique_ptr<std::atomic<int>[]> wantedColumn;
    std::vector<int> appliedColumn;   // audio thread
    std::atomic<bool> movesPending { true };
    int activeColumns = -1, activeRows = -1;

    void moveProcessor (int index, int from, int to) noexcept;
};

} // namespace marlowfen_engine
