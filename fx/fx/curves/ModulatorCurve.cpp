/*
 * Wires the member curves into one chain behind the origin's fold and listens to their tweaks.
 */
#include "fx/fx/curves/ModulatorCurve.h"

namespace fx
{

ModulatorCurve::ModulatorCurve()
{
    origin.addCurve (inputScaling);
    origin.addCurve (inverse);
    // The log curve is not added itself, since this curve calls it.
    origin.addCurve (asymmetric);
    origin.addCurve (outputScaling);
    tweaks.setChildren ({ &inverse, &outputScaling, &inputScaling, &log, &asymmetric, &origin });
    tweaks.addListener (this);
}

ModulatorCurve::~ModulatorCurve()
{
    tweaks.removeListener (this);
}

} // namespace fx
