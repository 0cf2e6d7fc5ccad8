#pragma once

#include "fx/xfx/Module.h"
#include "fx/xfx/ValueSmoother.h"

#include <array>

namespace xfx
{

/** "Dirad LP24": a four-pole ladder low-pass with resonance and a soft saturation between the
    poles. Also the low-pass in the echo path of the delay module, one sample at a time. */
class LowPassInstance final : public ModuleInstance
{
public:
    enum Parameter { mix = 0, frequency = 2, resonance = 3, saturationColour = 4, saturationAmount = 5 };

    LowPassInstance (int sampleRate, int channels, float tempo);

    void activate (bool on, const float* newValues) override;
    std::uint32_t process (float* samples, std::uint32_t frames) noexcept override;
    juce::String formatValue (int index, float value) const override;

    /** Per block: takes the targets of the block and the changed values. */
    void beginBlock (int frames) noexcept;
    /** Per frame: advances the smoothers; then filter each channel's sample. */
    void advanceFrame() noexcept;
    float filter (int channel, float x) noexcept;

private:
    static constexpr int poles = 4;
    std::array<std::array<double, poles>, 2> state {};
    double coefficient = 0.0, k = 0.88, divisor = 24.24, amount = 0.0, appliedFrequency = -1.0;
    float mixNow = 0.0f;
    ValueSmoother mixSmoother, frequencySmoother;

    void setPoles (double hz) noexcept;
    void applyChanges() noexcept;
    double saturate (double v) const noexcept { return amount * (v - v * v * v / divisor) + (1.0 - amount) * v; }
};

} // namespace xfx
