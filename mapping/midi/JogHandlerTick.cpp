/*
 * Converts relative tick messages into milliseconds of movement. The base class's
 * processWheelEvent handles timing and touch, then calls wheelStep, where the pin that changed
 * decides how the value is read. The shared midi pins find the direction from the value ranges.
 */
#include "mapping/midi/JogHandlerTick.h"

#include <cstdint>
#include <limits>

namespace midi
{

JogHandlerTick::JogHandlerTick()
{
    addInput ("Backward Tick Increment Range", backwardTickRange, "-64 -1");
    addInput ("Backward Value Range", backwardValueRange, "0 63");
    addInput ("Forward Tick Increment Range", forwardTickRange, "1 63");
    addInput ("Forward Value Range", forwardValueRange, "65 127");
    addInput ("Ticks Per Turn", ticksPerTurn, "128");
    addInput ("Ms Per Turn", msPerTurn, "10");
    addInput ("Built-in Period", builtInPeriod, "10");
}

void JogHandlerTick::process (mapping::ChipPin* changed)
{
    if (! processTouch (changed) && isMidiPin (changed))
        processWheelEvent (changed);
}

// Does not check that the value lies in the chosen range; one outside it extrapolates along the
// same line. With the defaults, 96 forward gives 1 + (62 * 31) / 62 = 32 ticks, and 10 * 32 / 128
// = 2.5 ms. Multiplying before the integer division keeps the precision, and the remainder is cut
// off towards zero.
double JogHandlerTick::ticksFor (int value, bool forward) const
{
    const auto& values = forward ? *forwardValueRange : *backwardValueRange;
    const auto& ticks = forward ? *forwardTickRange : *backwardTickRange;
    const std::int64_t a = values.get (0), b = values.get (1), p = ticks.get (0), q = ticks.get (1);

    // In 64 bits, then held to the 32-bit range: hand-edited ranges may span all of it.
    const auto count = a == b ? p : p + ((q - p) * (value - a)) / (b - a);
    const auto saturated = juce::jlimit<std::int64_t> (std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), count);

    // A turn of no ticks moves nothing, rather than dividing by zero.
    return ticksPerTurn->get() == 0 ? 0.0 : msPerTurn->get() * (double) saturated / (double) ticksPerTurn->get();
}

double JogHandlerTick::rangedTicks (int value) const
{
    if (isNullValue (value))
        return 0.0;

    // Forward is tested first, so it wins where the ranges overlap; a value in neither range moves
    // nothing.
    if (inRange (value, forwardValueRange->get (0), forwardValueRange->get (1)))
        return ticksFor (value, true);

    if (inRange (value, backwardValueRange->get (0), backwardValueRange->get (1)))
        return ticksFor (value, false);

    return 0.0;
}

double JogHandlerTick::wheelStep (const mapping::ChipPin* changed, const MidiEvent& event)
{
    const auto value = valueOf (event);
    // Only midi and midi2 reach rangedTicks, and with it the null value check made there.
    const auto ticks = changed == midiForward ? forwardTicks (value)
                     : changed == midiBackward ? backwardTicks (value)
                                               : rangedTicks (value);
    return ticks * getSensitivity();
}

} // namespace midi
