#pragma once

#include "engine/session/AnimationGrid.h"

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** A short light show over the pad grid: lines of pads are lit one after the other through the pads'
    displayed state. Each step lights the pads on the step's line and darkens the others; the first
    step (-1) and the last light nothing, so every show begins and ends with a dark grid. */
class SessionAnimation
{
public:
    explicit SessionAnimation (AnimationGrid& g) : grid (g) {}
    virtual ~SessionAnimation() = default;

    virtual int getDurationMs() const { return durationMs; }
    /** At least 1 ms, whatever the grid's size. */
    virtual int getStepIntervalMs() const = 0;
    virtual void reset() { step = -1; }
    virtual void finished() {}
    /** Shows the current step; false once the last step was shown. */
    bool advance();

    int getStep() const noexcept { return step; }

protected:
    AnimationGrid& grid;
    int step = -1;

    virtual bool isLit (int column, int row, int rows, int columns) const = 0;
    /** The last step shown. */
    virtual int getLastStep (int rows, int columns) const = 0;
    /** round (600 / divisor), at least 1. */
    int intervalFor (int divisor) const noexcept;

private:
    static constexpr int durationMs = 600;
};

} // namespace marlowfen_engine
