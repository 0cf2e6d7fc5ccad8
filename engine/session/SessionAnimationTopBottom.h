#pragma once

#include "engine/session/SessionAnimation.h"

namespace marlowfen_engine
{

/** Lights the rows from the top to the bottom. */
class SessionAnimationTopBottom : public SessionAnimation
{
public:
    using SessionAnimation::SessionAnimation;
    int getStepIntervalMs() const override { return intervalFor (grid.getRowCount()); }

protected:
    bool isLit (int column, int row, int rows, int columns) const override;
    int getLastStep (int rows, int) const override { return rows; }
};

} // namespace marlowfen_engine
