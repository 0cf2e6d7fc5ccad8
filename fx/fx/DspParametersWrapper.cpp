/*
 * Presents the Dsp's parameters as a list with defaults scaled to 0..1, and maps normalised values
 * back to each parameter's own range on the way in.
 */
#include "fx/fx/DspParametersWrapper.h"

namespace fx
{

std::vector<ParameterInfo> DspParametersWrapper::getParameters() const
{
    std::vector<ParameterInfo> list;
    for (int i = 0; i < dsp.numParameters(); ++i)
    {
        const auto& p = dsp.parameterInfo (i);
        // With minimum 10, maximum 110 and default 35 the listed default is 0.25.
        list.push_back ({ p.name, p.type == xfx::Dsp::timeType, (double) (p.defaultValue - p.minimum) / (double) (p.maximum - p.minimum) });
    }
    return list;
}

bool DspParametersWrapper::getTimeRange (int index, double& minimumMs, double& maximumMs) const
{
    const auto& p = dsp.parameterInfo (index);
    if (p.type != xfx::Dsp::timeType)
        return false;
    minimumMs = p.minimum;
    maximumMs = p.maximum;
    return true;
}

void DspParametersWrapper::setParameter (int index, double value, bool normalised)
{
    const auto& p = dsp.parameterInfo (index);
    // Over 10..110 a normalised 0.25 becomes 35; a plain value passes on as given.
    if (normalised)
        value = p.minimum + (p.maximum - p.minimum) * value;
    dsp.setParameter (index, (float) value);
}

} // namespace fx
