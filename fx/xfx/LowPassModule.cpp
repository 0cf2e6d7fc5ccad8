/*
 * Feeds the clipped difference between the input and the last pole's previous output through four
 * one-pole stages, and blends the result with the input. Work is split by pace: beginBlock takes
 * parameters, advanceFrame moves the smoothers, filter handles one channel's sample. process runs
 * them in that order, and an owner that calls them directly must do the same. The channels have
 * separate pole states but share the coefficients.
 */
#include "fx/xfx/LowPassModule.h"

#include <cmath>

namespace xfx
{

namespace low_pass
{
constexpr double defaultResonance = 0.3, defaultColour = 0.2;

// Resonance 0..1 maps to 0.4..2.0; the default 0.3 gives 0.88.
double kFor (double resonance) noexcept { return 1.6 * resonance + 0.4; }
// Colour 0..1 maps to 30 down to 1.2, and a smaller divisor means a stronger cubic term. The
// default 0.2 gives 24.24.
double divisorFor (double colour) noexcept { return (1.0 - colour) * 28.8 + 1.2; }
} // namespace low_pass

LowPassInstance::LowPassInstance (int rate, int channelCount, float bpm)
    : ModuleInstance (rate, channelCount, bpm, getLowPassModule().parameters)
{
    mixSmoother.setSampleRate ((float) rate);
    mixSmoother.setRampMs (25.0);
    frequencySmoother.setSampleRate ((float) rate);
}

void LowPassInstance::activate (bool on, const float* newValues)
{
    if (! on)
    {
        active = false;
        for (auto& channel : state)
            channel.fill (0.0);
        return;
    }
    if (! takeOver (newValues))
        return;
    // Activation sets its own resonance and colour, whatever was passed.
    store (resonance, (float) low_pass::defaultResonance);
    store (saturationColour, (float) low_pass::defaultColour);
    mixSmoother.jump (value (mix));
    // Runs after the two stores, so k and divisor come from the defaults just set.
    applyChanges();
}

void LowPassInstance::setPoles (double hz) noexcept
{
    // The factor sqrt (3) makes each pole pass about half the amplitude at hz. At 400 Hz and 48000
    // Hz the coefficient is about 0.029. The floor of 1 Hz prevents a division by zero.
    const auto period = 1.0 / sampleRate, tau = std::sqrt (3.0) / (juce::MathConstants<double>::twoPi * juce::jmax (1.0, hz));
    coefficient = period / (period + tau);
}

void LowPassInstance::applyChanges() noexcept
{
    // A new cut-off is taken at once, not glided to.
    if (value (frequency) != appliedFrequency)
    {
        // Remembered so that a change to another parameter leaves the cut-off alone. It starts at
        // -1, which makes the first activation set the poles.
        appliedFrequency = value (frequency);
        frequencySmoother.jump ((float) appliedFrequency);
        setPoles (appliedFrequency);
    }
    k = low_pass::kFor (value (resonance));
    divisor = low_pass::divisorFor (value (saturationColour));
}

void LowPassInstance::beginBlock (int frames) noexcept
{
    if (takeChanges())
        applyChanges();
    mixSmoother.setTarget (value (mix));
    frequencySmoother.setRampSamples (frames);
    frequencySmoother.setTarget (value (frequency));
    amount = value (saturationAmount);
    // Keeps the division in saturate well away from zero.
    divisor = juce::jlimit (1.0, 30.0, divisor);
}

void LowPassInstance::advanceFrame() noexcept
{
    const auto before = frequencySmoother.value();
    if (frequencySmoother.next() != before)
        setPoles (frequencySmoother.value());
    // Held for the whole frame, so both channels get the same mix.
    mixNow = mixSmoother.next();
}

float LowPassInstance::filter (int channel, float x) noexcept
{
    auto& y = state[(size_t) channel];
    // y[3] is still the previous sample's value, which closes the resonance loop. The gain k * (5
    // - k) grows with resonance, from 1.84 at k = 0.4 to 6 at k = 2.
    const auto s = ((double) juce::jlimit (-1.0f, 1.0f, x) - y[3]) * k * (5.0 - k);
    auto input = juce::jlimit (-1.0, 1.0, s);
    for (int p = 0; p < poles; ++p)
    {
        // Each pole moves towards its input by the share coefficient. The stored state stays
        // unsaturated; just the value handed on is shaped.
        y[(size_t) p] = coefficient * input + (1.0 - coefficient) * y[(size_t) p];
        input = saturate (y[(size_t) p]);
    }
    return (float) ((1.0 - mixNow) * x + mixNow * input);
}

std::uint32_t LowPassInstance::process (float* samples, std::uint32_t frames) noexcept
{
    if (! active || samples == nullptr)
        return 0;
    beginBlock ((int) frames);
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        advanceFrame();
        for (int c = 0; c < channels; ++c)
            samples[f * (std::uint32_t) channels + (std::uint32_t) c] = filter (c, samples[f * (std::uint32_t) channels + (std::uint32_t) c]);
    }
    return frames;
}

juce::String LowPassInstance::formatValue (int index, float v) const
{
    return index == frequency ? juce::String (v, 6) + "Hz" : juce::String (v, 6);
}

const Module& getLowPassModule()
{
    // Callers that pass activate a plain array rely on this order, which the Parameter enum
    // mirrors.
    static const Module module { "Dirad LP24", "Ondessa",
                                 { { 2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f }, { 2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f },
                                   { 3, 1, "Freq", 400.0f, 100.0f, 14000.0f }, { 3, 0, "Rez", 0.3f, 0.0f, 1.0f },
                                   { 2, 0, "Sat Color", 0.2f, 0.0f, 1.0f }, { 2, 0, "Sat Amount", 0.0f, 0.0f, 1.0f } },
                                 [] (int rate, int channels, float tempo) { return std::make_unique<LowPassInstance> (rate, channels, tempo); } };
    return module;
}

} // namespace xfx
