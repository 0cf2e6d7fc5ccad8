/*
 * Mirrors steps past the last row: with 4 rows, step 4 lights row 2.
 */
#include "engine/session/SessionAnimationTopBottomTop.h"

namespace marlowfen_engine
{

bool SessionAnimationTopBottomTop::isLit (int, int row, int rows, int) const
{
    return step >= 0 && row == (step < rows ? step : 2 * rows - step - 2);
}

} // namespace marlowfen_engine
