/*
 * Passes lengths on in milliseconds, limited to the parameter's range, and ignores other indices
 * and non-finite values.
 */
#include "fx/fx/LengthParametersWrapper.h"

namespace fx
{

bool LengthParametersWrapper::getTimeRange (int index, double& lo, double& hi) const
{
    if (index != 0)
        return false;
    lo = minimumMs;
    hi = maximumMs;
    return true;
}

void LengthParametersWrapper::setParameter (int index, double value, bool normalised)
{
    // A normalised 0.5 reaches the setter as 3005 ms.
    if (index == 0 && std::isfinite (value))
        setter (normalised ? toMs (juce::jlimit (0.0, 1.0, value)) : juce::jlimit (minimumMs, maximumMs, value));
}

} // namespace fx
