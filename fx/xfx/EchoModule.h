#pragma once

#include "fx/xfx/EchoLine.h"
#include "fx/xfx/LowPassModule.h"

namespace xfx
{

/** "RiraRevaz": an echo with feedback up to 12.8 s, a band-pass and a ladder low-pass in its
    path, the dry signal mixed back, and a limiter on the output. While inactive the echoes play
    on with their input cut. */
class EchoInstance final : public ModuleInstance
{
public:
    enum Parameter { mix = 0, time = 2, feedback = 3, lowPassFrequency = 4, lowPassMix = 5, envelope = 6,
                     bandPassMix = 7, bandPassFrequency = 8, bandPassWidth = 9 };
    static constexpr float maxDelayMs = 12800.0f, envelopeMs = 25.0f;

    EchoInstance (int sampleRate, int channels, float tempo);

    void activate (bool on, const float* newValues) override;
    std::uint32_t process (float* samples, std::uint32_t frames) noexcept override;
    void setParameter (int index, float value) noexcept override;
    juce::String formatValue (int index, float value) const override;

private:
    /** Band-pass of 0 dB peak with its width in octaves. */
    struct BandPass
    {
        double b0 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        void design (double hz, double rate, double octaves) noexcept;
        void clear() noexcept { x1 = x2 = y1 = y2 = 0.0; }
        double run (double x) noexcept;
    };

    std::array<EchoLine, 2> lines;
    std::array<BandPass, 2> bandPasses;
    LowPassInstance lowPass;
    ValueSmoother timeSmoother { maxDelayMs }, mixSmoother { 0.5f }, fadeSmoother { 1.0f }, bandMixSmoother { 0.5f };
    double limiterGain = 1.0;
    std::atomic<bool> timeJumped { false };

    void designBandPasses() noexcept;
    /** Limits one frame in place. */
    void limit (float* frame) noexcept;
};

} // namespace xfx
