/*
 * Replaces the row order of the line pattern with one that turns at both ends.
 */
#include "engine/session/AutopilotModelLineBounce.h"

#include <cmath>

namespace marlowfen_engine
{

int AutopilotModelLineBounce::lineForPosition (double y)
{
    // One row would make the period below 0, and the modulo would divide by it.
    if (rows < 2)
        return 0;

    const double lead = currentLine < 0 ? 0.0 : rowMinQuantize[(std::size_t) nextLine()] / 2.0;
    const long long period = 2LL * rows - 2;
    const auto k = (int) ((((long long) std::floor ((lead + y) / stepBeats)) % period + period) % period);
    // With 4 rows the period is 6: k = 4 gives row 2 and k = 5 gives row 1.
    return k < rows ? k : 2 * rows - k - 2;
}

int AutopilotModelLineBounce::nextLine() const
{
    if (rows < 2)
        return 0;

    if (goingDown)
        return currentLine + 1 < rows ? currentLine + 1 : juce::jmax (currentLine - 1, 0);

    return currentLine - 1 >= 0 ? currentLine - 1 : juce::jmin (currentLine + 1, rows - 1);
}

void AutopilotModelLineBounce::lineChanged (int from, int to)
{
    if (from >= 0 && to != from)
        goingDown = to > from;
}

} // namespace marlowfen_engine
