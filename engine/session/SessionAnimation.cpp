/*
 * Redraws every pad at each step, so the previous line goes dark without being remembered.
 */
#include "engine/session/SessionAnimation.h"

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

bool SessionAnimation::advance()
{
    const int rows = grid.getRowCount(), columns = grid.getColumnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid.setPadLit (column, row, isLit (column, row, rows, columns));

    return ++step <= getLastStep (rows, columns);
}

int SessionAnimation::intervalFor (int divisor) const noexcept
{
    // An empty grid gives a divisor of 0 or -1, hence the guard; 8 gives 75 ms.
    return divisor > 0 ? juce::jmax (1, juce::roundToInt ((double) getDurationMs() / divisor)) : 1;
}

} // namespace marlowfen_engine
