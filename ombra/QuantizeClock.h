#pragma once

namespace ombra
{

/** What a quantised action needs of the master beat clock. The clock lives above this library
    (in the engine); it implements this interface so that the library never includes it.
    Times are real milliseconds; leads are in the clock's position units. Any thread. */
class QuantizeClock
{
public:
    virtual ~QuantizeClock() = default;

    virtual bool isRunning() const = 0;
    /** Milliseconds from the clock back to the previous point of the quantise index (<= 0). */
    virtual double getOffsetToPreviousPoint (int quantizeIndex, double lead) const = 0;
    /** Milliseconds from the clock to the next point of the quantise index (>= 0). */
    virtual double getTimeToNextPoint (int quantizeIndex, double lead) const = 0;
    virtual bool isReversed() const { return false; }
    /** The tempo in beats per minute; 0 when it has none. */
    virtual double getBpm (bool base = false) const { return 0.0; }
};

} // namespace ombra
