/*
 * Sends each sample, plus some of the previous output, through a chain of all-pass stages whose
 * shared coefficient follows a sine. Setters store a value and raise its flag; takeParameters
 * turns flagged values into per-channel floats at the start of each sub-block, so the sample loop
 * reads no atomics. start and stop only set requested, and process acts on it at the next block.
 */
#include "fx/audio/PhaserUnit.h"

#include <cmath>

namespace audio
{

PhaserUnit::PhaserUnit (int channelCount) : BusUnit (channelCount), channels ((size_t) getNumChannels())
{
    // This clears the flags and works with the default rate, so they are raised again for the
    // first sub-block to recompute everything.
    takeParameters();
    for (auto* flag : { &mixDirty, &feedbackDirty, &rangeDirty, &rateDirty })
        flag->store (true);
}

void PhaserUnit::store (std::atomic<double>& target, double value, std::atomic<bool>& dirty) noexcept
{
    if (std::isfinite (value) && std::abs (value - target.load()) > 2.220446049250313e-16)
    {
        target.store (value);
        dirty.store (true);
    }
}

void PhaserUnit::prepare (const PrepareSettings& settings)
{
    if (settings.sampleRate > 0.0)
        sampleRate = settings.sampleRate;
    // The sweep range and the LFO step both depend on the sample rate, so they have to be worked
    // out again.
    for (auto* flag : { &mixDirty, &feedbackDirty, &rangeDirty, &rateDirty })
        flag->store (true);
}

void PhaserUnit::takeParameters() noexcept
{
    // Exchanged once, outside the loop: taken per channel, only the first channel would see a
    // change. Clearing before loading lets a setter that comes in later raise the flag again.
    const auto takeFeedback = feedbackDirty.exchange (false), takeMix = mixDirty.exchange (false);
    const auto takeRange = rangeDirty.exchange (false), takeRate = rateDirty.exchange (false);
    const auto nyquist = sampleRate / 2.0;
    for (auto& c : channels)
    {
        if (takeFeedback)
            c.feedback = (float) feedback.load();
        if (takeMix)
            c.mix = (float) mix.load();
        if (takeRange)
        {
            // Fractions of Nyquist: at 44100 Hz, 80 Hz gives about 0.0036 and 12000 Hz about
            // 0.544.
            c.minimumW = (float) (minFrequency.load() / nyquist);
            c.maximumW = (float) (maxFrequency.load() / nyquist);
            c.range = c.maximumW - c.minimumW;
        }
        // Radians per sample: 0.5 Hz at 44100 Hz takes 88200 samples for a full turn.
        if (takeRate)
            c.increment = (float) (rate.load() / sampleRate * juce::MathConstants<double>::twoPi);
    }
}

void PhaserUnit::process (ProcessBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    if (! running && requested)
    {
        running = true;
        // increment and range are zeroed too, so the flags must go up for takeParameters to refill
        // them before the first sample; otherwise the sweep would stand still.
        for (auto& c : channels)
            c.lastOutput = c.increment = c.range = c.phase = 0.0f;
        for (auto* flag : { &mixDirty, &feedbackDirty, &rangeDirty, &rateDirty })
            flag->store (true);
    }
    else if (running && ! requested)
        running = false;
    if (! running)
        return;

    const auto count = juce::jmin (buffer.getNumChannels(), (int) channels.size());
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    for (int start = 0; start < buffer.getNumSamples(); start += subBlock)
    {
        takeParameters();
        // The last sub-block may be short: 100 samples run as 32, 32, 32 and 4.
        const auto n = juce::jmin (subBlock, buffer.getNumSamples() - start);
        for (int ch = 0; ch < count; ++ch)
        {
            auto& c = channels[(size_t) ch];
            auto* samples = buffer.getChannel (ch) + start;
            for (int i = 0; i < n; ++i)
            {
                const auto s = std::sin (c.phase);
                c.phase += c.increment;
                if (c.phase > twoPi)
                    c.phase -= twoPi;
                const auto x = samples[i];
                auto h = c.feedback * c.lastOutput + x;
                // The sine is shifted to 0..1 and spread over the range. With the default
                // frequencies at 44100 Hz, a moves between about 0.993 at the low end and 0.295 at
                // the high end.
                const auto w = c.minimumW + c.range * (s + 1.0f) / 2.0f;
                const auto a = (1.0f - w) / (1.0f + w);
                for (auto& state : c.stageState)
                {
                    // A first-order all-pass with one stored value: it keeps the level of every
                    // frequency and turns only the phase. state needs this stage's input, so h is
                    // replaced last.
                    const auto y = state - a * h;
                    state = a * y + h;
                    h = y;
                }
                c.lastOutput = h;
                // x is the input without the feedback. Where the chain has turned a frequency to
                // the opposite phase, this sum weakens it, which makes the moving notches.
                samples[i] = (1.0f - c.mix) * x + c.mix * h;
            }
        }
    }
}

} // namespace audio
