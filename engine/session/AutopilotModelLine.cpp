/*
 * Works out the row due at a beat position and, when it differs from the current one, queues stops
 * for the old row and then starts for random loaded pads of the new one. Subclasses change the
 * order of rows through lineForPosition, while step stays the same.
 */
#include "engine/session/AutopilotModelLine.h"

#include <algorithm>
#include <cmath>

namespace marlowfen_engine
{

void AutopilotModelLine::reset()
{
    phaseOffset = 0.0;
    currentLine = -1;
    stepBeats = 16.0;
}

int AutopilotModelLine::lineForPosition (double y)
{
    // With steps of 8 beats the lead is 2, so row 1 is already due at beat 6; steps of 2 get a
    // lead of 1. The first row has no lead.
    const double lead = currentLine < 0 ? 0.0 : (stepBeats <= 2.0 ? stepBeats / 2.0 : quantizeBeats (lineQuantizeIndex - 1));
    const auto k = (long long) std::floor ((lead + y) / stepBeats);
    // The second modulo keeps negative positions in range: k = -1 with 4 rows gives row 3.
    return (int) (((k % rows) + rows) % rows);
}

int AutopilotModelLine::nextLine() const
{
    return rows > 0 ? (currentLine + 1) % rows : 0;
}

void AutopilotModelLine::step (double x)
{
    const double advance = getAdvanceBeats();
    if (rows <= 0 || ! (advance > 0.0) || ! std::isfinite (x))
        return;

    stepBeats = advance;

    // Every row may have been emptied since the grid was read: one try a row, never more.
    for (int attempt = 0; attempt < rows; ++attempt)
    {
        const int line = lineForPosition (x + phaseOffset);
        if (line == currentLine)
            return;

        std::array<int, 16> candidates {};
        int count = 0;
        for (int column = 0; column < columns; ++column)
            if (holdsMedia (column, line))
                candidates[(std::size_t) count++] = column;

        if (count == 0)
        {
            // Moves the position on by one step so the next try yields the following row; the
            // shift stays for later steps.
            phaseOffset += stepBeats;
            continue;
        }

        if (currentLine >= 0)
            for (int column = 0; column < columns; ++column)
                queue (column, currentLine, false, lineQuantizeIndex);

        for (int chosen = 0; count > 0 && chosen < getMaxPlayingPads(); ++chosen)
        {
            const int pick = randomBelow (count);
            queue (candidates[(std::size_t) pick], line, true, lineQuantizeIndex);
            // Closes the gap left by the pick, so no pad is chosen twice.
            std::copy (candidates.begin() + pick + 1, candidates.begin() + count, candidates.begin() + pick);
            --count;
        }

        lineChanged (currentLine, line);
        currentLine = line;
        return;
    }
}

} // namespace marlowfen_engine
