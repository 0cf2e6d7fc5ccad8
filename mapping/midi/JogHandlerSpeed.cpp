/*
 * Reads each message as a speed and multiplies it by the elapsed time to get the step. It bypasses
 * the base class's processWheelEvent, so the period used for a first event or equal stamps stays
 * at its initial value.
 */
#include "mapping/midi/JogHandlerSpeed.h"

namespace midi
{

JogHandlerSpeed::JogHandlerSpeed()
{
    addInput ("Backward Speed Range", backwardSpeedRange, "-1 -0.1");
    addInput ("Backward Value Range", backwardValueRange, "0 63");
    addInput ("Forward Speed Range", forwardSpeedRange, "0.1 1");
    addInput ("Forward Value Range", forwardValueRange, "65 127");
}

void JogHandlerSpeed::process (mapping::ChipPin* changed)
{
    if (processTouch (changed) || changed != midi || ! (touch->get() || move->get()))
        return;

    const auto& event = midi->get();
    const auto stamp = stampOf (event);
    const auto dt = elapsedMs (stamp);
    const auto speed = speedForValue (valueOf (event)) * getSensitivity();
    storeMovement (speed * dt, speed, false, stamp);
}

double JogHandlerSpeed::speedForValue (int value) const
{
    if (isNullValue (value))
        return 0.0;

    // Forward wins where the ranges overlap. With the defaults, 64 lies in neither and gives 0.
    const auto forward = inRange (value, forwardValueRange->get (0), forwardValueRange->get (1));

    if (! forward && ! inRange (value, backwardValueRange->get (0), backwardValueRange->get (1)))
        return 0.0;

    const auto& values = forward ? *forwardValueRange : *backwardValueRange;
    const auto& speeds = forward ? *forwardSpeedRange : *backwardSpeedRange;
    const double a = values.get (0), b = values.get (1), p = speeds.get (0), q = speeds.get (1);
    // Linear interpolation: by default 96 is halfway from 65 to 127, so the speed is 0.1 + 0.9 *
    // 0.5 = 0.55. A range of one value gives the first speed and avoids a division by zero.
    return a == b ? p : p + (q - p) * (value - a) / (b - a);
}

} // namespace midi
