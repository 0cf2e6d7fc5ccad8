#pragma once

#include "fx/fx/ParametersWrapper.h"
#include "fx/xfx/Dsp.h"

namespace fx
{

/** The parameters of a plug-in host as its host lists them; its times are the parameters of the
    time type, in milliseconds over their own range. */
class DspParametersWrapper final : public ParametersWrapper
{
public:
    explicit DspParametersWrapper (xfx::Dsp& dsp) : dsp (dsp) {}

    std::vector<ParameterInfo> getParameters() const override;
    bool getTimeRange (int index, double& minimumMs, double& maximumMs) const override;
    void setParameter (int index, double value, bool normalised) override;

private:
    xfx::Dsp& dsp;
};

} // namespace fx
