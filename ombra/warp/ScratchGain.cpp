#include "ombra/warp/ScratchGain.h"

#include <cmath>

namespace ombra
{

namespace scratch_gain
{

struct PhonoSpeedGainFunction : ScratchGain::SpeedGainFunction
{
    float gain (double s) const override { return (float) (s <= 1.0 ? s : 0.3238 * s + 0.6762); }
};

struct QuickSpeedGainFunction : ScratchGain::SpeedGainFunction
{
    float gain (double s) const override { return (float) (s <= 0.1 ? s / 0.1 : 1.0); }
};

struct LogSpeedGainFunction : ScratchGain::SpeedGainFunction
{
    float gain (double s) const override { return (float) (std::log (9.0 * s + 1.0) / std::log (10.0)); }
};

struct LowSpeedDownGainFunction : ScratchGain::SpeedGainFunction
{
    float gain (double s) const override { return (float) (s <= 0.1 ? s * s * s / 0.001 : 1.0); }
};

/** Linear up to 1.5, then a square root of a logarithm that meets it there. */
struct HiSqrtLogLowLinSpeedGainFunction : ScratchGain::SpeedGainFunction
{
    float gain (double s) const override
    {
        static const double logBase = std::log (1.6), offset = 1.5 - std::sqrt (1.0 / logBase);
        return (float) (s <= 1.5 ? s : std::sqrt (std::log (s + e - 1.5) / logBase) + offset);
    }

    static constexpr double e = 2.718281828459045;
};

} // namespace scratch_gain

const ScratchGain::SpeedGainFunction* ScratchGain::getFunction (int index)
{
    static const scratch_gain::PhonoSpeedGainFunction phono;
    static const scratch_gain::QuickSpeedGainFunction quick;
    static const scratch_gain::LogSpeedGainFunction logarithmic;
    static const scratch_gain::LowSpeedDownGainFunction lowSpeedDown;
    static const scratch_gain::HiSqrtLogLowLinSpeedGainFunction squareRootLog;
    static const SpeedGainFunction* const table[numFunctions] { &phono, &quick, &logarithmic, &lowSpeedDown, &squareRootLog };

    return index >= 0 && index < numFunctions ? table[index] : nullptr;
}

void ScratchGain::setFunction (int index) noexcept
{
    if (auto* f = getFunction (index))
        function = f;
}

void ScratchGain::apply (float* samples, int frames, int channels, double newSpeed) noexcept
{
    previousSpeed = speed;
    speed = newSpeed;
    const float target = function->gain (speed);

    if (currentGain == target && target == 1.0f)
        return;

    const float step = frames > 0 ? (target - currentGain) / (float) frames : 0.0f;
    float g = currentGain;
    for (int i = 0; i < frames; ++i, g += step)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] *= g;

    // The ramp ends on its target, not on the sum of rounded steps.
    if (frames > 0)
        currentGain = std::abs (target) < 1e-24f ? 0.0f : target;
}

} // namespace ombra
