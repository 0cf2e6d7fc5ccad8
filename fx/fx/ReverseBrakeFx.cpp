/*
 * Compares the bypass flag with the brake's own request state on each block, so start or stop is
 * called only when the two disagree, even while the effect is off.
 */
#include "fx/fx/ReverseBrakeFx.h"

namespace fx
{

void ReverseBrakeFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    auto& brake = getTypedUnit();
    const auto bypassed = isBypassed();
    if (bypassed && brake.isBrakeRequested())
        brake.stopBrake();
    else if (! bypassed && ! brake.isBrakeRequested())
        brake.startBrake();
    if (getActivationState() != off)
        brake.process (buffer);
}

} // namespace fx
