/*
 * Lights the diagonal whose indices sum to the step minus 2.
 */
#include "engine/session/SessionAnimationTopleftBottomright.h"

namespace marlowfen_engine
{

bool SessionAnimationTopleftBottomright::isLit (int column, int row, int, int) const
{
    return row + column == step - 2;
}

} // namespace marlowfen_engine
