#pragma once

#include "fx/fx/Fx.h"
#include "fx/fx/LimiterKernel.h"

namespace fx
{

/** The brick-wall limiter effect "W1Limiter" over the look-ahead limiter kernel: limits channels
    0 and 1 of each block in place, 64 samples late. Tweaks: "Threshold", "Ceiling", "Release" and
    the read-only "LimitAmount" (the smallest gain of the last block). The engine's session
    processor runs two of them (record and output). */
class W1LimiterFx : public Fx
{
public:
    enum TweakIndex { thresholdTweak = 0, ceilingTweak = 1, releaseTweak = 2, limitAmountTweak = 3, numLimiterTweaks };

    /** With pollLimitAmount, listeners are told every 10 ms of audio to re-read "LimitAmount". */
    explicit W1LimiterFx (bool pollLimitAmount = false);

    core::Ref<TweakCombinator> createCombinator (int index) override;

    /** The parameter's natural value (a gain, or seconds for the release). Any thread. */
    double getParameterValue (int index) const noexcept;
    /** The smallest gain of the last block. Any thread. */
    float getLimitAmount() const noexcept { return lastLimitAmount.load (std::memory_order_relaxed); }

    juce::String getTweakText (int index, int valueIndex) const override;

protected:
    int getNumStaticTweaks() const override { return numLimiterTweaks; }
    const TweakInfo& getStaticTweakInfo (int index) const override;
    const Tweak& getStaticTweak (int index) const override;
    /** Changes reach the kernel at the start of the next block. */
    void setStaticTweak (int index, const Tweak& value) override;

    void declareUnitPins (audio::PinLayout& pins) override;
    void prepareUnit (const audio::PrepareSettings& settings) override;
    void processUnit (audio::ProcessBuffer<float>& buffer) override;
    void releaseUnit() override {}

private:
    struct Range
    {
        double minimum, maximum;
    };

    LimiterKernel kernel;
    std::array<std::atomic<double>, 3> values;
    std::array<MultiTweak<1>, numLimiterTweaks> tweaks;
    std::atomic<bool> parametersChanged { false };
    double sampleRate = 44100.0;
    std::atomic<float> lastLimitAmount { 1.0f };

    static const Range ranges[3];
    void applyParameters() noexcept;
};

} // namespace fx
