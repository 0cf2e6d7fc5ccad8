#pragma once

#include "fx/fx/ParametersWrapper.h"

#include <functional>

namespace fx
{

/** A parameter list with one LFO rate that can follow the tempo: the rate is set from a period
    in ms (rate = 1000 / ms, the period within a range) or from a normalised knob value
    (lowest + span × x Hz). */
class RateParametersWrapper final : public ParametersWrapper
{
public:
    struct Settings
    {
        std::vector<ParameterInfo> parameters;
        int rateIndex;
        double minimumMs, maximumMs, lowestHz, spanHz;
    };

    RateParametersWrapper (Settings wrapperSettings, std::function<void (double)> setRateHz)
        : settings (std::move (wrapperSettings)), setter (std::move (setRateHz)) {}

    std::vector<ParameterInfo> getParameters() const override { return settings.parameters; }
    bool getTimeRange (int index, double& lo, double& hi) const override
    {
        if (index != settings.rateIndex)
            return false;
        lo = settings.minimumMs;
        hi = settings.maximumMs;
        return true;
    }
    void setParameter (int index, double value, bool normalised) override
    {
        if (index != settings.rateIndex || ! std::isfinite (value))
            return;
        if (normalised)
            setter (settings.lowestHz + settings.spanHz * juce::jlimit (0.0, 1.0, value));
        else
            setter (1000.0 / juce::jlimit (settings.minimumMs, settings.maximumMs, value));
    }

private:
    Settings settings;
    std::function<void (double)> setter;
};

} // namespace fx
