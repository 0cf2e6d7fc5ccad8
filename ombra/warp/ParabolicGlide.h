#pragma once

#include "ombra/warp/DiscretePolynom.h"

namespace ombra
{

/** The speed glide used while scratching: a parabola from one speed to another that overshoots
    the target by a third of the move (at two thirds of the time) and comes back to it. */
class ParabolicGlide : public DiscretePolynom
{
public:
    ParabolicGlide() { setup (1.0, 1.0, 1.0, 1); }

    /** p(t) = 3 (from - to) / ms^2 t^2 + 4 (to - from) / ms t + from, sampled over ms in steps. */
    void setup (double from, double to, double durationMs, int steps);

private:
    LiveInstances<ParabolicGlide> live;
};

} // namespace ombra
