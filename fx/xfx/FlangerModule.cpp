/*
 * Adds to the input a copy of itself read from a short delay line whose delay an LFO sweeps. Both
 * channels share one write position, one clock and one LFO value per frame, so they sweep
 * together. The parameter methods keep delay and sweep compatible, so that the lowest point of the
 * sweep stays at least one sample back. While inactive, process still fills the lines and advances
 * the clock, with the level and feedback targets at zero.
 */
#include "fx/xfx/FlangerModule.h"

#include <cmath>

namespace xfx
{

FlangerInstance::FlangerInstance (int rate, int channelCount, float bpm)
    : ModuleInstance (rate, channelCount, bpm, getFlangerModule().parameters)
{
    for (int c = 0; c < channels; ++c)
        lines[(size_t) c].assign ((size_t) (maxDelayMs * rate / 1000.0) + 4, 0.0f);
    for (auto* s : { &levelSmoother, &feedbackSmoother, &delaySmoother, &speedSmoother })
    {
        s->setSampleRate ((float) rate);
        s->setRampMs (10.0);
    }
}

// Half the sweep lies on each side of the delay. At 48000 Hz the floor is about 0.021 ms, so a
// delay of 1 ms cuts a sweep of 5 ms to about 1.96 ms.
void FlangerInstance::limitSweep() noexcept
{
    const auto d = (double) value (delay), floor = minimumDelayMs();
    if (d - value (sweep) / 2.0 < floor)
        store (sweep, (float) juce::jmax (0.0, 2.0 * (d - floor)));
}

void FlangerInstance::activate (bool on, const float* newValues)
{
    if (! on)
    {
        active = false;
        // The delayed signal is scaled by the feedback on its way out, so zero here silences it at
        // once.
        feedbackSmoother.jump (0.0f);
        return;
    }
    if (! takeOver (newValues))
        return;
    delaySmoother.jump (value (delay));
    feedbackSmoother.jump (value (feedback) / 100.0f);
    speedSmoother.jump (value (speed));
    for (auto& lfo : lfos)
    {
        // The phase restarts at 0; resync then supplies the rate, which a new Lfo lacks.
        lfo.reset (clockMs);
        lfo.resync (value (speed), clockMs);
    }
    limitSweep();
}

void FlangerInstance::setParameter (int index, float newValue) noexcept
{
    // A delay beyond the line length is passed on as 0, not as the maximum.
    if (index == delay && newValue > maxDelayMs)
        newValue = 0.0f;
    ModuleInstance::setParameter (index, newValue);
    if (index == delay)
        limitSweep();
    else if (index == sweep && value (delay) - newValue / 2.0 < minimumDelayMs())
        store (delay, (float) (newValue / 2.0 + minimumDelayMs()));
}

float FlangerInstance::readLine (int channel, double delaySamples) const noexcept
{
    const auto& line = lines[(size_t) channel];
    const auto size = (int) line.size();
    delaySamples = juce::jlimit (1.0, (double) size - 4.0, delaySamples);
    // Adding size keeps the index positive before the modulo. With writeIndex 10 and a delay of
    // 2.25 the read falls between slots 7 and 8, with d = 0.75.
    const auto position = writeIndex - delaySamples + size;
    const auto whole = (int) std::floor (position);
    const auto d = position - whole;
    const auto at = [&] (int offset) { return (double) line[(size_t) ((whole + offset + size) % size)]; };
    const auto sm1 = at (-1), s0 = at (0), s1 = at (1), s2 = at (2);
    // Four-point cubic (Catmull-Rom) through the neighbours.
    return (float) (((((sm1 - 2.5 * s0 + 2.0 * s1 - 0.5 * s2) + (1.5 * (s0 - s1) + 0.5 * (s2 - sm1)) * d) * d + 0.5 * (s1 - sm1)) * d) + s0);
}

std::uint32_t FlangerInstance::process (float* samples, std::uint32_t frames) noexcept
{
    if (samples == nullptr)
        return 0;
    levelSmoother.setTarget (active ? value (level) : 0.0f);
    feedbackSmoother.setTarget (active ? value (feedback) / 100.0f : 0.0f);
    delaySmoother.setRampMs ((double) frames);
    delaySmoother.setTarget (value (delay));
    speedSmoother.setTarget (value (speed));
    const auto shapeIndex = juce::jlimit (0, 4, (int) value (shape) - 1);
    const auto size = (int) lines[0].size();
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        // The wave moves from 0..1 to -1..1 before depth scales it. With delay 5, sweep 5 and
        // depth 1 the delay runs from 2.5 to 7.5 ms.
        const auto h = (2.0 * lfos[(size_t) shapeIndex].valueAt (clockMs) - 1.0) * value (depth);
        const auto period = speedSmoother.next();
        // All five are kept in step, so a change of shape carries on at the same phase. The period
        // is in milliseconds.
        for (auto& lfo : lfos)
            lfo.resync (period, clockMs);
        const auto delayMs = value (sweep) * 0.5 * h + delaySmoother.next();
        const auto fb = (double) juce::jlimit (0.0f, 0.999f, feedbackSmoother.next());
        const auto wet = (double) levelSmoother.next();
        for (int c = 0; c < channels; ++c)
        {
            auto& sample = samples[f * (std::uint32_t) channels + (std::uint32_t) c];
            // The read comes before the write, as the slot at writeIndex still holds the oldest
            // sample.
            const auto y = (double) readLine (c, delayMs * sampleRate / 1000.0);
            lines[(size_t) c][(size_t) writeIndex] = (float) (y * fb + sample);
            sample = (float) (wet * y * fb + sample);
        }
        writeIndex = (writeIndex + 1) % size;
        clockMs += 1000.0 / sampleRate;
    }
    return frames;
}

juce::String FlangerInstance::formatValue (int index, float v) const
{
    return index == delay ? juce::String (v, 6) + "ms" : juce::String (v, 6);
}

const Module& getFlangerModule()
{
    // List positions are the indices used by the Parameter enum.
    static const Module module { "Flanger", "Ondessa",
                                 { { 2, 0, "Level", 0.0f, 0.0f, 1.0f }, { 2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f },
                                   { 3, 0, "Delay (ms)", 5.0f, 1.0f, 15.0f }, { 2, 0, "Sweep delay", 5.0f, 1.0f, 15.0f },
                                   { 2, 0, "Feedback (%)", 70.0f, 0.0f, 100.0f }, { 7, 0, "LFO", 1.0f, 1.0f, 5.0f },
                                   { 7, 0, "Depth (%)", 1.0f, 0.0f, 1.0f }, { 2, 0, "Speed", 5000.0f, 50.0f, 10000.0f } },
                                 [] (int rate, int channels, float tempo) { return std::make_unique<FlangerInstance> (rate, channels, tempo); } };
    return module;
}

} // namespace xfx
