#pragma once

#include "ombra/warp/LiveInstances.h"

#include <vector>

namespace ombra
{

/** A polynomial sampled at equal steps, with neighbouring samples of opposite sign separated by
    an exact 0 (so that a direction read from two neighbours is never ambiguous). */
class DiscretePolynom
{
public:
    /** Room for this many samples is made at construction; sampling never allocates. */
    static constexpr int capacity = 4096;

    DiscretePolynom();
    virtual ~DiscretePolynom() = default;

    /** Samples p(t) for t = start, start + step, ... while t < end, step = (end - start) / steps,
        then once more at the first t at or after end. Steps beyond the capacity are reduced. */
    void sample (double start, double end, int steps);

    double valueAt (double t) const noexcept;
    /** The sample at index (0-based); 0 outside. */
    double getSample (int index) const noexcept;
    int getSampleCount() const noexcept { return sampleCount; }
    int getSignChanges() const noexcept { return signChanges; }

protected:
    int sampleCount = 0;
    std::vector<double> coefficients; ///< highest power first
    std::vector<double> samples;
    int signChanges = 0;

private:
    void append (double value);
    LiveInstances<DiscretePolynom> live;
};

} // namespace ombra
