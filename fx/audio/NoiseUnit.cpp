/*
 * Each channel's generator and filter fill a scratch with band-passed noise, which process adds to
 * the scaled input. Setters only store values; those that go through store also raise dirty, which
 * the next block trades for one redesign of the filters. sampleRate also gates the work: at 0,
 * before prepare and after release, a block passes unchanged.
 */
#include "fx/audio/NoiseUnit.h"

#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/Vsp.h"

#include <cmath>
#include <limits>

namespace audio
{

NoiseUnit::NoiseUnit (int numChannels) : BusUnit (numChannels)
{
    auto& context = vsp::Context::instance();
    for (int c = 0; c < getNumChannels(); ++c)
    {
        Channel channel;
        channel.generator = context.noiseFactory().create();
        channel.generator->setDescription (vsp::NoiseGeneratorDesc (vsp::NoiseGeneratorDesc::uniform, 0.0f, 1.0f));
        // Only a start: redesign writes the rate, frequency, q and order before the filter is
        // given this description.
        channel.description = vsp::IIRBandPassDesc (vsp::IIRFilterDesc::bandPass, 44100.0, 2);
        channel.filter = context.filterFactory().create();
        channels.push_back (std::move (channel));
    }
}

NoiseUnit::~NoiseUnit() = default;

void NoiseUnit::store (std::atomic<double>& target, double value) noexcept
{
    // NaN and infinity are refused, so the old value stays. The value goes in before the flag: the
    // other way round, a block could clear the flag and design from the old value.
    if (std::isfinite (value) && std::abs (value - target.load()) > std::numeric_limits<double>::epsilon())
    {
        target.store (value);
        dirty.store (true);
    }
}

void NoiseUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    noise.allocate (getNumChannels(), settings.maximumBlockSize);
    // The first description gives a filter its state (an allocation): here, not on the audio
    // thread, which then only changes coefficients.
    dirty.store (false);
    // dirty was cleared first, so a setter that comes in during this design is still taken at the
    // next block.
    if (sampleRate > 0.0)
        redesign();
}

void NoiseUnit::release()
{
    for (auto& channel : channels)
        channel.filter->reset();
    noise.release();
    sampleRate = 0.0;
    dirty.store (true);
}

void NoiseUnit::redesign() noexcept
{
    for (auto& channel : channels)
    {
        // Only the description is limited, not the stored setting: 30000 Hz at a rate of 44100
        // becomes 21609 here, while the getter still gives 30000 and a later, higher rate can use
        // it.
        auto& d = channel.description;
        d.sampleRate = sampleRate;
        // Below Nyquist, or the band-pass turns into nonsense.
        d.frequency = juce::jlimit (2.0, sampleRate * 0.49, centreFrequency.load());
        d.q = juce::jmax (0.01, q.load());
        d.order = 2;
        vsp::designIIRFilter (d);
        channel.filter->setDescription (d);
    }
}

void NoiseUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const auto n = buffer.getNumSamples();
    // A longer block than the scratch holds is left as it is, since growing the scratch would
    // allocate on the audio thread.
    if (sampleRate <= 0.0 || n > noise.getNumSamples())
        return;
    if (dirty.exchange (false))
        redesign();
    const auto dry = (float) dryGain.load();
    const auto wet = (float) (noiseGain.load() * noiseLevel.load());
    for (int c = 0; c < juce::jmin (buffer.getNumChannels(), getNumChannels()); ++c)
    {
        auto* data = buffer.getChannel (c);
        // A dry gain of 0, the default, or below leaves only the noise.
        if (dry > 0.0f)
            vsp::scaleFloatInPlace (data, dry, (std::size_t) n);
        else
            vsp::zeroFloat (data, (std::size_t) n);
        auto& channel = channels[(size_t) c];
        // The noise is filtered here in place, apart from the input, which must not pass through
        // the filter.
        auto* scratch = noise.getChannel (c);
        channel.generator->generate (scratch, (std::uint32_t) n);
        channel.filter->process (scratch, n);
        vsp::addScaledFloat (data, scratch, wet, (std::size_t) n);
    }
}

} // namespace audio
