#pragma once

#include "engine/session/AutopilotModel.h"

#include <vector>

namespace marlowfen_engine
{

/** "Random": every advance starts one loaded pad picked at random, stopping the oldest of those it
    started when more than the maximum play. A pad is picked again only after every loaded pad was
    picked; a pad emptied since it became a candidate is passed over. */
class AutopilotModelRandom : public AutopilotModel
{
public:
    explicit AutopilotModelRandom (const juce::String& name = "Random");

    void reset() override;
    void stopped() override { candidates.clear(); }
    void step (double beatPosition) override;

    struct Cell
    {
        int column, row;
        bool operator== (const Cell& other) const noexcept { return column == other.column && row == other.row; }
    };

    /** The pads started by the pattern and still playing, the oldest first. */
    const std::vector<Cell>& getPlaying() const noexcept { return playing; }

private:
    static constexpr int maxCells = 16 * 16;
    long long lastStep = -1;
    int stepBeats = 4, quantizeIndex = 3;
    std::vector<Cell> playing, candidates;

    void refillCandidates();
    /** Removes and returns a random candidate that still holds media; false when none is left. */
    bool takeCandidate (Cell& chosen);
};

} // namespace marlowfen_engine
