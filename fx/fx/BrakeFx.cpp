/*
 * Turns the activation state into brake start and stop calls, made before the block they apply to
 * is processed.
 */
#include "fx/fx/BrakeFx.h"

namespace fx
{

void BrakeFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    const auto state = getActivationState();
    if (state == starting)
        getTypedUnit().startBrake();
    else if (state == stopping)
        getTypedUnit().stopBrake();
    getTypedUnit().process (buffer);
}

} // namespace fx
