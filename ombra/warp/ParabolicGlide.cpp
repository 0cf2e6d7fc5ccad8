#include "ombra/warp/ParabolicGlide.h"

namespace ombra
{

void ParabolicGlide::setup (double from, double to, double durationMs, int steps)
{
    signChanges = 0;

    if (durationMs <= 0.0)
    {
        // No time to glide: the target at once.
        coefficients = { to };
        sample (0.0, 0.0, 1);
        return;
    }

    coefficients = { 3.0 * (from - to) / (durationMs * durationMs), 4.0 * (to - from) / durationMs, from };
    sample (0.0, durationMs, steps);
}

} // namespace ombra
