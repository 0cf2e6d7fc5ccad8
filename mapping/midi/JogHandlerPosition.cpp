/*
 * Turns absolute wheel positions into steps for the base class, which calls wheelStep for a moving
 * wheel and wheelAtRest otherwise. Both keep the last two values, as their difference tells the
 * direction of turning.
 */
#include "mapping/midi/JogHandlerPosition.h"

#include <cstdlib>

namespace midi
{

JogHandlerPosition::JogHandlerPosition()
{
    addInput ("Ms Per Tick", msPerTick, "1");
    addInput ("Built-in Period", builtInPeriod, "10");
}

void JogHandlerPosition::process (mapping::ChipPin* changed)
{
    if (! processTouch (changed) && isMidiPin (changed))
        processWheelEvent (changed);
}

void JogHandlerPosition::wheelAtRest (int value)
{
    previous = current;
    current = (std::uint16_t) value;
}

double JogHandlerPosition::wheelStep (const mapping::ChipPin* changed, const MidiEvent& event)
{
    // The forward and backward pins carry no position, so they add no step.
    if (changed != midi && changed != midi2)
        return 0.0;

    return positionDelta (valueOf (event), event.isHiRes()) * getSensitivity();
}

double JogHandlerPosition::positionDelta (int value, bool hiRes)
{
    // The null value leaves the stored positions alone.
    if (isNullValue (value))
        return 0.0;

    const auto diff = value - (int) current;
    const auto previousDiff = (int) current - (int) previous;
    auto delta = diff;

    // From 120 to 125 and then 3, the difference is -122 against a forward turn; as it is at least
    // 32 in size, it becomes -122 + 128 = 6. A move from 125 to 120 stays a real turn back of -5.
    if (diff != 0 && ! ((previousDiff >= 0 && diff > 0) || (previousDiff <= 0 && diff < 0)))
    {
        // Seemingly turning back: a far jump is the wheel wrapping round in its own direction.
        const auto quarter = hiRes ? 4096 : 32;
        const auto full = hiRes ? 16384 : 128;

        if (std::abs (diff) >= quarter)
            delta = diff < 0 ? diff + full : diff - full;
    }

    previous = current;
    current = (std::uint16_t) value;
    return delta * msPerTick->get();
}

} // namespace midi
