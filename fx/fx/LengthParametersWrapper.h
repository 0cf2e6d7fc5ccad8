#pragma once

#include "fx/fx/ParametersWrapper.h"

#include <functional>

namespace fx
{

/** The one time parameter "Length" (10 .. 6000 ms) of the roll and brake effects. */
class LengthParametersWrapper final : public ParametersWrapper
{
public:
    static constexpr double minimumMs = 10.0, maximumMs = 6000.0;

    /** setLength receives milliseconds. */
    explicit LengthParametersWrapper (std::function<void (double)> setLength) : setter (std::move (setLength)) {}

    std::vector<ParameterInfo> getParameters() const override { return { { "Length", true, 0.5 } }; }
    bool getTimeRange (int index, double& lo, double& hi) const override;
    void setParameter (int index, double value, bool normalised) override;

    static double toMs (double normalised) noexcept { return minimumMs + (maximumMs - minimumMs) * normalised; }
    static double toNormalised (double ms) noexcept { return (ms - minimumMs) / (maximumMs - minimumMs); }

private:
    std::function<void (double)> setter;
};

/** The normalised "Length" of a roll or brake of that many milliseconds. */
inline double normaliseRollLength (double ms) noexcept
{
    return LengthParametersWrapper::toNormalised (ms);
}

} // namespace fx
