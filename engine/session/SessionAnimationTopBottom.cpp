/*
 * Lights the row whose index equals the step; step -1 matches none.
 */
#include "engine/session/SessionAnimationTopBottom.h"

namespace marlowfen_engine
{

bool SessionAnimationTopBottom::isLit (int, int row, int, int) const
{
    return row == step;
}

} // namespace marlowfen_engine
