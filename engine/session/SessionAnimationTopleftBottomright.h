#pragma once

#include "engine/session/SessionAnimation.h"

namespace marlowfen_engine
{

/** Lights the diagonals from the top-left pad to the bottom-right one. */
class SessionAnimationTopleftBottomright : public SessionAnimation
{
public:
    using SessionAnimation::SessionAnimation;
    int getStepIntervalMs() const override { return intervalFor (grid.getRowCount() * grid.getColumnCount()); }

protected:
    bool isLit (int column, int row, int rows, int columns) const override;
    int getLastStep (int rows, int columns) const override { return rows * columns; }
};

} // namespace marlowfen_engine
