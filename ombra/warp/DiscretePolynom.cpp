/*
 * Evaluates the polynomial from start towards end and stores each value through append, which
 * keeps a zero between values of opposite sign.
 */
#include "ombra/warp/DiscretePolynom.h"

#include <algorithm>
#include <cmath>

namespace ombra
{

DiscretePolynom::DiscretePolynom()
{
    samples.reserve (capacity);
}

double DiscretePolynom::valueAt (double t) const noexcept
{
    double value = 0.0;
    // Horner's scheme: coefficients 2, 3, 1 at t = 2 give 2, then 7, then 15.
    for (auto c : coefficients)
        value = value * t + c;
    return value;
}

double DiscretePolynom::getSample (int index) const noexcept
{
    return index >= 0 && index < sampleCount ? samples[(size_t) index] : 0.0;
}

void DiscretePolynom::append (double value)
{
    // After 3, a value of -1 is stored as 0; after 1, a value of -3 turns that 1 into 0.
    if (! samples.empty() && value * samples.back() < 0.0)
    {
        // The neighbour nearer zero becomes exactly zero.
        if (std::abs (value) > std::abs (samples.back()))
            samples.back() = 0.0;
        else
            value = 0.0;
        ++signChanges;
    }
    else if (value == 0.0)
    {
        ++signChanges;
    }

    samples.push_back (value);
}

void DiscretePolynom::sample (double start, double end, int steps)
{
    samples.clear();
    // Two places are spared, for a step added by rounding and for the closing sample.
    steps = std::clamp (steps, 1, capacity - 2);
    const double step = (end - start) / steps;
    double t = start;

    if (step > 0.0)
        for (; t < end && (int) samples.size() < capacity - 1; t += step)
            append (valueAt (t));

    append (valueAt (t));
    sampleCount = (int) samples.size();
}

} // namespace ombra
