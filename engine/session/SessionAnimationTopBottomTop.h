#pragma once

#include "engine/session/SessionAnimation.h"

namespace marlowfen_engine
{

/** Lights the rows from the top to the bottom and back up. */
class SessionAnimationTopBottomTop : public SessionAnimation
{
public:
    using SessionAnimation::SessionAnimation;
    int getStepIntervalMs() const override { return intervalFor (2 * grid.getRowCount() - 1); }

protected:
    bool isLit (int column, int row, int rows, int columns) const override;
    int getLastStep (int rows, int) const override { return 2 * rows - 1; }
};

} // namespace marlowfen_engine
