#pragma once

#include "fx/xfx/Lfo.h"
#include "fx/xfx/Module.h"
#include "fx/xfx/ValueSmoother.h"

#include <array>
#include <vector>

namespace xfx
{

/** "Flanger": a short delay swept by one of five LFO shapes, with feedback; the swept signal is
    heard through the feedback amount and the level. */
class FlangerInstance final : public ModuleInstance
{
public:
    enum Parameter { level = 0, delay = 2, sweep = 3, feedback = 4, shape = 5, depth = 6, speed = 7 };
    static constexpr double maxDelayMs = 1001.0;

    FlangerInstance (int sampleRate, int channels, float tempo);

    void activate (bool on, const float* newValues) override;
    std::uint32_t process (float* samples, std::uint32_t frames) noexcept override;
    void setParameter (int index, float value) noexcept override;
    juce::String formatValue (int index, float value) const override;

private:
    std::array<std::vector<float>, 2> lines;
    int writeIndex = 0;
    ValueSmoother levelSmoother, feedbackSmoother { 0.0f }, delaySmoother, speedSmoother { 5000.0f };
    std::array<Lfo, 5> lfos { Lfo (Lfo::sine), Lfo (Lfo::triangle), Lfo (Lfo::sawtooth), Lfo (Lfo::square), Lfo (Lfo::random) };
    double clockMs = 0.0;

    double minimumDelayMs() const noexcept { return 1000.0 / sampleRate; }
    void limitSweep() noexcept;
    float readLine (int channel, double delaySamples) const noexcept;
};

} // namespace xfx
