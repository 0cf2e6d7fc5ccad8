/*
 * Sweeps two shelf filters per channel from one shared LFO and adds both to the dry signal.
 * process cuts the block into short pieces; for each it advances the clock, turns the LFO value
 * into two filter designs and filters scratch copies of the input. Setters store atomics and at
 * most raise a flag, so the LFOs are touched by process alone. prepare must come first: while the
 * sample rate is zero, process leaves the buffer as it is.
 */
#include "fx/audio/AutoFilterUnit.h"

#include "fx/audio/MelScale.h"
#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/IIRFilterFactory.h"

#include <cmath>

namespace audio
{

namespace auto_filter_unit
{
bool differs (double a, double b) noexcept
{
    return std::abs (a - b) > 2.220446049250313e-16;
}
} // namespace auto_filter_unit

AutoFilterUnit::AutoFilterUnit (int channels) : BusUnit (channels)
{
    // The frequency getters report these two values until the first design overwrites them.
    lowShelf.frequency = 200.0;
    highShelf.frequency = 2000.0;
    lowShelf.q = highShelf.q = 0.5;
    auto& factory = vsp::Context::instance().filterFactory();
    for (int c = 0; c < getNumChannels(); ++c)
    {
        lowFilters.push_back (factory.create());
        highFilters.push_back (factory.create());
    }
}

AutoFilterUnit::~AutoFilterUnit() = default;

void AutoFilterUnit::setWaveform (int shape) noexcept
{
    shape = juce::jlimit (0, 2, shape);
    // Only the LFO in use is given the rate, so a new shape needs a resync too; setting the same
    // shape again causes none.
    if (waveform.exchange (shape) != shape)
        lfoDirty.store (true);
}

void AutoFilterUnit::setLfoRate (double hz) noexcept
{
    if (std::isfinite (hz) && auto_filter_unit::differs (lfoRate.load(), hz))
    {
        // The rate goes in before the flag: process clears the flag and then reads the rate, so a
        // change is not lost.
        lfoRate.store (hz);
        lfoDirty.store (true);
    }
}

void AutoFilterUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    lowScratch.allocate (getNumChannels(), settings.maximumBlockSize);
    highScratch.allocate (getNumChannels(), settings.maximumBlockSize);
    time = 0.0;
    lfoDirty.store (true);
    // The first designs give the filters their state: here, not on the audio thread.
    if (sampleRate > 0.0)
        design (0.0);
}

void AutoFilterUnit::release()
{
    for (auto* filters : { &lowFilters, &highFilters })
        for (auto& filter : *filters)
            filter->reset();
    lowScratch.release();
    highScratch.release();
    sampleRate = time = 0.0;
}

void AutoFilterUnit::design (double v) noexcept
{
    const auto place = [v, this] (Band& band, vsp::IIRShelfDesc& d, bool falling) {
        const auto lowest = hzToMel (band.minFrequency.load()), highest = hzToMel (band.maxFrequency.load());
        // For a low band of 50 to 500 Hz, v = 0 gives 500 Hz and v = 1 gives 50 Hz; v = 0.5 gives
        // the midpoint in mels, not 275 Hz.
        const auto mel = falling ? highest - (highest - lowest) * v : lowest + (highest - lowest) * v;
        d.sampleRate = sampleRate;
        // Keeps the design above zero and below half the sample rate: at 44100 Hz the highest is
        // 22049 Hz.
        d.frequency = juce::jlimit (1.0, sampleRate / 2.0 - 1.0, melToHz (mel));
        d.q = band.q.load();
        d.gain = band.gainAtZero.load() + (band.gainAtOne.load() - band.gainAtZero.load()) * v;
        vsp::designIIRFilter (d);
    };
    place (low, lowShelf, true);
    place (high, highShelf, false);
    for (auto& filter : lowFilters)
        filter->setDescription (lowShelf);
    for (auto& filter : highFilters)
        filter->setDescription (highShelf);
}

void AutoFilterUnit::process (ProcessBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    if (sampleRate <= 0.0 || lowScratch.getNumChannels() == 0)
        return;
    auto& lfo = lfos[(size_t) waveform.load()];
    if (lfoDirty.exchange (false))
        lfo.resync (lfoRate.load(), time);

    const auto channels = juce::jmin (buffer.getNumChannels(), getNumChannels());
    // Samples past the prepared block size stay unprocessed.
    const auto total = juce::jmin (buffer.getNumSamples(), lowScratch.getNumSamples());
    for (int start = 0; start < total; start += subBlock)
    {
        const auto m = juce::jmin (subBlock, total - start);
        // The clock counts milliseconds of rendered samples: 32 at 44100 Hz add about 0.726. A
        // block of 100 runs as 32, 32, 32 and 4.
        time += m * 1000.0 / sampleRate;
        design (lfo.valueAt (time) * depth.load());
        const auto dry = (float) dryGain.load(), lowMix = (float) low.mix.load(), highMix = (float) high.mix.load();
        for (int c = 0; c < channels; ++c)
        {
            auto* samples = buffer.getChannel (c) + start;
            auto* lows = lowScratch.getChannel (c);
            auto* highs = highScratch.getChannel (c);
            std::copy (samples, samples + m, lows);
            std::copy (samples, samples + m, highs);
            lowFilters[(size_t) c]->process (lows, m);
            highFilters[(size_t) c]->process (highs, m);
            // The filters ran on copies, so samples[i] still holds the dry value here.
            for (int i = 0; i < m; ++i)
                samples[i] = dry * samples[i] + lowMix * lows[i] + highMix * highs[i];
        }
    }
}

} // namespace audio
