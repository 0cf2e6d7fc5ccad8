/*
 * Runs each channel through a feedback delay line, then a band-pass and a ladder low-pass, adds
 * the dry sound and limits the sum. Parameter changes are stored first and taken over by process
 * once per block; delay, fade and mixes then move frame by frame through smoothers. The filters
 * work on what the delay line gives out, so the feedback inside the line stays unfiltered.
 * Switching off just lowers the active flag: process keeps running so the echoes can ring out.
 */
#include "fx/xfx/EchoModule.h"

#include <cmath>

namespace xfx
{

namespace echo
{
// The output limiter: hard knee at full scale, unity trim.
constexpr double threshold = 1.0, attack = 0.501187233627272, release = 0.005011872336272722;
} // namespace echo

void EchoInstance::BandPass::design (double hz, double rate, double octaves) noexcept
{
    // The clamp keeps w between 0 and pi, so the division by sin (w) below is defined.
    const auto w = juce::MathConstants<double>::twoPi * juce::jlimit (1.0, rate * 0.49, hz) / rate;
    const auto alpha = std::sin (w) * std::sinh (std::log (2.0) / 2.0 * octaves * w / std::sin (w));
    const auto a0 = 1.0 + alpha;
    // b1 is zero for this shape, so neither this method nor run has it. With b2 = -b0 both DC and
    // the Nyquist frequency are blocked.
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos (w) / a0;
    a2 = (1.0 - alpha) / a0;
}

double EchoInstance::BandPass::run (double x) noexcept
{
    const auto y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

EchoInstance::EchoInstance (int rate, int channelCount, float bpm)
    : ModuleInstance (rate, channelCount, bpm, getEchoModule().parameters), lowPass (rate, channelCount, bpm)
{
    // 12800 ms at 48000 Hz makes 614401 samples, so the lines need no allocation while running.
    for (auto& line : lines)
        line.allocate ((int) (maxDelayMs * rate / 1000.0f) + 1);
    for (auto* s : { &timeSmoother, &mixSmoother, &fadeSmoother, &bandMixSmoother })
    {
        s->setSampleRate ((float) rate);
        s->setRampMs (50.0);
    }
    timeSmoother.setRampMs (envelopeMs);
    designBandPasses();
}

void EchoInstance::designBandPasses() noexcept
{
    for (auto& b : bandPasses)
        b.design (value (bandPassFrequency), sampleRate, value (bandPassWidth));
}

void EchoInstance::activate (bool on, const float* newValues)
{
    if (! on)
    {
        active = false;
        return;
    }
    if (takeOver (newValues))
    {
        // Ordered as LowPassInstance::Parameter. The last value, a saturation amount of 0, makes
        // the low-pass hand its pole outputs on unchanged.
        const float lowPassValues[] = { value (lowPassMix), 0.0f, value (lowPassFrequency), 0.3f, 0.2f, 0.0f };
        lowPass.activate (true, lowPassValues);
        mixSmoother.jump (0.0f);
        fadeSmoother.jump (1.0f);
        timeSmoother.jump (value (time));
        bandMixSmoother.jump (value (bandPassMix));
        designBandPasses();
    }
    // Done on every switch-on, even when takeOver returns false, so no earlier echo comes back.
    for (auto& line : lines)
        line.clear();
    for (auto& b : bandPasses)
        b.clear();
}

void EchoInstance::setParameter (int index, float newValue) noexcept
{
    if (index == time)
    {
        newValue = juce::jlimit (0.0f, maxDelayMs, newValue);
        // A repeated value must not restart the fade. The flag is atomic and process consumes it,
        // so this method leaves the smoothers alone.
        if (newValue != value (time))
            timeJumped.store (true);
    }
    // The envelope is pinned: whatever is written becomes 25 ms.
    if (index == envelope)
        newValue = envelopeMs;
    ModuleInstance::setParameter (index, newValue);
    if (index == lowPassFrequency)
        lowPass.setParameter (LowPassInstance::frequency, newValue);
    else if (index == lowPassMix)
        lowPass.setParameter (LowPassInstance::mix, newValue);
}

void EchoInstance::limit (float* frame) noexcept
{
    // Stereo-linked: both channels get the gain of their sum (a mono frame counts twice).
    const auto sum = channels == 2 ? frame[0] + frame[1] : 2.0f * frame[0];
    const auto level = 0.5 * limiterGain * std::abs (sum);
    // A mono frame of 1.5 at gain 1 has level 1.5, so the gain falls by 0.501 * 0.5 to about 0.749
    // and the frame leaves at about 1.12. Below the threshold the gain regains 0.5 % of its
    // distance to 1 per frame.
    if (level > echo::threshold)
        limiterGain -= echo::attack * (level - echo::threshold);
    else
        limiterGain += echo::release * (1.0 - limiterGain);
    for (int c = 0; c < channels; ++c)
        frame[c] = (float) (frame[c] * limiterGain);
}

std::uint32_t EchoInstance::process (float* samples, std::uint32_t frames) noexcept
{
    if (samples == nullptr)
        return 0;
    // When off with a mix of 0.5 or more, the target 0.5 yields wet 1 and dry 1 below, so the
    // input passes at full level under the fading echoes.
    mixSmoother.setTarget (! active && value (mix) >= 0.5f ? 0.5f : value (mix));
    bandMixSmoother.setTarget (value (bandPassMix));
    timeSmoother.setRampMs (value (envelope));
    timeSmoother.setTarget (value (time));
    if (takeChanges())
        designBandPasses();
    if (timeJumped.exchange (false))
    {
        // The delay switches at once instead of gliding, and the echo fades in again from 0 to
        // cover the step.
        timeSmoother.jump (value (time));
        fadeSmoother.jump (0.0f);
        fadeSmoother.setTarget (1.0f);
    }
    lowPass.beginBlock ((int) frames);
    const auto fb = juce::jlimit (0.0f, 0.999f, value (feedback));
    for (std::uint32_t f = 0; f < frames; ++f)
    {
        const auto delayMs = timeSmoother.next();
        // e stays 0 for the first half of the fade, while the filters get the dry input alone; at
        // 0.75 it is 0.5.
        const auto e = juce::jmax (0.0f, 2.0f * fadeSmoother.next() - 1.0f);
        const auto c = bandMixSmoother.next();
        // A mix of 0.25 gives wet 0.5 and dry 1, 0.75 gives wet 1 and dry 0.5; at 0.5 both are
        // full.
        const auto m = 2.0f * mixSmoother.next();
        const auto wet = juce::jmin (m, 1.0f), dry = m > 1.0f ? 2.0f - m : 1.0f;
        lowPass.advanceFrame();
        for (int ch = 0; ch < channels; ++ch)
        {
            auto& sample = samples[f * (std::uint32_t) channels + (std::uint32_t) ch];
            auto& line = lines[(size_t) ch];
            line.setDelaySamples (delayMs * sampleRate / 1000.0);
            // Under 1 ms the feedback shrinks with the delay: 0.7 becomes 0.2 at 0.5 ms and 0 at
            // 0.25 ms.
            line.setFeedback (delayMs < 1.0f ? juce::jmax (0.0f, fb - (1.0f - delayMs)) : fb);
            const auto x = sample;
            // The tiny constant stands in for silence and keeps the decaying loop from sinking
            // into denormal numbers.
            const auto u = line.process (active ? x : 1.0e-18f);
            auto a = (1.0f - e) * x + e * u;
            a = (float) ((1.0f - c) * a + c * bandPasses[(size_t) ch].run (a));
            a = lowPass.filter (ch, a);
            sample = wet * a + dry * x;
        }
        limit (samples + f * (std::uint32_t) channels);
    }
    return frames;
}

juce::String EchoInstance::formatValue (int index, float v) const
{
    if (index == time)
        return juce::String (v, 6) + "ms";
    return index == lowPassFrequency || index == bandPassFrequency ? juce::String (v, 6) + "Hz" : juce::String (v, 6);
}

const Module& getEchoModule()
{
    // Positions in this list are the parameter indices, so they must match the Parameter enum.
    // Position 5 drives the low-pass mix and 9 the band-pass width in octaves, whatever their
    // labels say.
    static const Module module { "RiraRevaz", "Ondessa",
                                 { { 2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f }, { 2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f },
                                   { 3, 0, "Delay Time (ms)", 1020.0f, 0.0f, 12800.0f }, { 2, 0, "Feedback", 0.7f, 0.0f, 1.0f },
                                   { 3, 1, "LP Freq (hz)", 400.0f, 100.0f, 14000.0f }, { 3, 0, "Q", 0.4f, 0.0f, 1.0f },
                                   { 3, 0, "Delay Time Envelop (ms)", 25.0f, 25.0f, 5000.0f }, { 2, 0, "Band Pass Wet/Dry mix", 0.0f, 0.0f, 1.0f },
                                   { 2, 1, "Band Pass Freq (hz)", 340.0f, 50.0f, 11250.0f }, { 3, 0, "Band Pass Q", 0.4f, 0.0f, 1.0f } },
                                 [] (int rate, int channels, float tempo) { return std::make_unique<EchoInstance> (rate, channels, tempo); } };
    return module;
}

} // namespace xfx
