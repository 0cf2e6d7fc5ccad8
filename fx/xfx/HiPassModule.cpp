/*
 * Filters each sample through a chain of second-order high-pass sections and blends the result
 * with the input. The section count and coefficients are derived from the parameters when values
 * change, and again on each frame in which the cut-off glides. design reads the smoothed cut-off
 * and the section count, so both must be up to date before it is called.
 */
#include "fx/xfx/HiPassModule.h"

#include <cmath>

namespace xfx
{

double HiPassInstance::Section::run (int channel, double x) noexcept
{
    auto& h = history[(size_t) channel];
    const auto y = b0 * x + b1 * h[0] + b2 * h[1] - a1 * h[2] - a2 * h[3];
    // The braces are evaluated from the old history before the assignment, so nothing is
    // overwritten too early.
    h = { x, h[0], y, h[2] };
    return y;
}

HiPassInstance::HiPassInstance (int rate, int channelCount, float bpm)
    : ModuleInstance (rate, channelCount, bpm, getHiPassModule().parameters)
{
    mixSmoother.setSampleRate ((float) rate);
    mixSmoother.setRampMs (35.0);
    // No ramp length is set here because process fits it to each block.
    frequencySmoother.setSampleRate ((float) rate);
}

double HiPassInstance::getSectionFrequency (int section) const noexcept
{
    const double hz = frequencySmoother.value(), s = value (spread);
    if (s == 0.0)
        return hz;
    // Sections step outward, alternately above and below the cut-off. Four sections at 1000 Hz
    // with spread 50 have h = 125 and land on 1125, 750, 1375 and 500 Hz. With an odd count the
    // first one stays on the cut-off.
    const auto h = s * 0.01 * hz / sectionCount;
    const auto k0 = sectionCount % 2 == 0 ? 1 : 0;
    const auto sign = section % 2 == 0 ? 1.0 : -1.0;
    return juce::jlimit ((double) lowestHz, (double) highestHz, hz + (k0 + section) * h * sign);
}

void HiPassInstance::design() noexcept
{
    // The resonance is shared out, so more stages do not pile up their peaks: 0.5 gives q 1.5 with
    // four sections and 0.6 with ten.
    const auto q = value (resonance) * 12.0 / sectionCount;
    for (int i = 0; i < sectionCount; ++i)
    {
        const auto w = juce::MathConstants<double>::twoPi * getSectionFrequency (i) / sampleRate;
        // A q of 0 would divide by zero, so alpha is 0 in that case.
        const auto alpha = q == 0.0 ? 0.0 : std::sin (w) / (2.0 * q), cosine = std::cos (w), a0 = 1.0 + alpha;
        auto& s = sections[(size_t) i];
        s.b0 = s.b2 = (1.0 + cosine) / 2.0 / a0;
        s.b1 = -(1.0 + cosine) / a0;
        s.a1 = -2.0 * cosine / a0;
        s.a2 = (1.0 - alpha) / a0;
    }
}

void HiPassInstance::activate (bool on, const float* newValues)
{
    if (! on)
    {
        active = false;
        // Cleared so that the next activation does not begin with the old ringing.
        for (auto& s : sections)
            s.history = {};
        return;
    }
    if (! takeOver (newValues))
        return;
    sectionCount = juce::jlimit (1, maxSections, (int) value (stages));
    mixSmoother.jump (value (mix));
    // Jumped before design, which would otherwise work from the earlier cut-off.
    frequencySmoother.jump (value (frequency));
    design();
}

std::uint32_t HiPassInstance::process (float* samples, std::uint32_t frames) noexcept
{
    if (! active || samples == nullptr)
        return 0;
    if (takeChanges())
    {
        sectionCount = juce::jlimit (1, maxSections, (int) value (stages));
        design();
    }
    mixSmoother.setTarget (value (mix));
    // The glide to a new cut-off is spread over this block.
    frequencySmoother.setRampSamples ((int) frames);
    frequencySmoother.setTarget (value (frequency));
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        // The coefficients cost a sine and cosine per section, so they are recomputed just on
        // frames where the cut-off moved. The histories stay, so the sound runs on through the
        // change.
        const auto before = frequencySmoother.value();
        if (frequencySmoother.next() != before)
            design();
        const auto wet = (double) mixSmoother.next();
        for (int c = 0; c < channels; ++c)
        {
            auto& sample = samples[f * (std::uint32_t) channels + (std::uint32_t) c];
            double y = sample;
            for (int i = 0; i < sectionCount; ++i)
                y = sections[(size_t) i].run (c, y);
            // In mono the idle sections hear the result too, so adding stages starts them warm.
            if (channels == 1)
                for (int i = sectionCount; i < maxSections; ++i)
                    sections[(size_t) i].run (c, y);
            // sample still holds the unfiltered input here.
            sample = (float) ((1.0 - wet) * sample + wet * y);
        }
    }
    return frames;
}

juce::String HiPassInstance::formatValue (int index, float v) const
{
    return index == frequency ? juce::String (v, 6) + "Hz" : juce::String (v, 6);
}

const Module& getHiPassModule()
{
    // The order of the entries must follow the Parameter enum.
    static const Module module { "Hipass -120dB", "Ondessa",
                                 { { 2, 0, "Wet/Dry mix", 0.0f, 0.0f, 0.0f }, { 0, 0, "", 0.0f, 0.0f, 0.0f },
                                   { 1, 1, "Freq", 65.0f, 35.0f, 8000.0f }, { 3, 0, "Rez", 0.5f, 0.1f, 1.0f },
                                   { 1, 0, "Stages", 4.0f, 1.0f, 10.0f }, { 2, 0, "Spread", 0.0f, 0.0f, 50.0f } },
                                 [] (int rate, int channels, float tempo) { return std::make_unique<HiPassInstance> (rate, channels, tempo); } };
    return module;
}

} // namespace xfx
