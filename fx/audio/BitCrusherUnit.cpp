/*
 * Filters each channel through a high shelf, replaces the result with held, quantised samples and
 * blends it with a dry copy taken beforehand. Setters store atomics, and those that affect the
 * shelf raise a dirty flag that process turns into one redesign at the start of a block. The hold
 * phase and the held values carry over between blocks, so block boundaries do not disturb the hold
 * pattern.
 */
#include "fx/audio/BitCrusherUnit.h"

#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/Vsp.h"

#include <cmath>
#include <limits>

namespace audio
{

namespace bit_crusher_unit
{
/** Nearest integer to v pushed just short of half a step away from zero, halves to even. */
double quantise (double v) noexcept
{
    // The push is slightly under one half, so whole numbers stay put: 77.0 gives 77, while 77.3
    // becomes about 77.8 and gives 78.
    return std::nearbyint (v < 0.0 ? v - 0.499999985 : v + 0.499999985);
}
} // namespace bit_crusher_unit

BitCrusherUnit::BitCrusherUnit (int numChannels) : BusUnit (numChannels)
{
    for (int c = 0; c < getNumChannels(); ++c)
        shelves.push_back (vsp::Context::instance().filterFactory().create());
}

BitCrusherUnit::~BitCrusherUnit() = default;

void BitCrusherUnit::store (std::atomic<double>& target, double value) noexcept
{
    // Non-finite values and changes within epsilon are dropped, which avoids needless redesigns.
    if (std::isfinite (value) && std::abs (value - target.load()) > std::numeric_limits<double>::epsilon())
    {
        target.store (value);
        dirty.store (true);
    }
}

void BitCrusherUnit::setRate (double hz) noexcept
{
    if (std::isfinite (hz) && hz > 0.0)
    {
        rate.store (hz);
        dirty.store (true);
    }
}

void BitCrusherUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    dryCopy.allocate (getNumChannels(), settings.maximumBlockSize);
    held.fill (0.0f);
    phase = 0.0f;
    // The first description gives the filters their state (an allocation): here, not on the
    // audio thread, which then only changes coefficients.
    dirty.store (false);
    // The flag is cleared before the design, so a setter that arrives meanwhile still gets its
    // redesign in the next block.
    if (sampleRate > 0.0)
        redesign();
}

void BitCrusherUnit::redesign() noexcept
{
    shelf.sampleRate = sampleRate;
    // The setters accept values the design cannot use, so the limits are applied here: at 44100 Hz
    // the shelf frequency stops at 21609 Hz. The stored rate itself is not changed.
    shelf.frequency = juce::jmin (rate.load(), sampleRate * 0.49);
    shelf.q = juce::jmax (0.01, q.load());
    shelf.gain = juce::jmax (1.0e-6, shelfGain.load());
    shelf.order = 2;
    vsp::designIIRFilter (shelf);
    for (auto& filter : shelves)
        filter->setDescription (shelf);
}

void BitCrusherUnit::release()
{
    for (auto& filter : shelves)
        filter->reset();
    dryCopy.release();
    sampleRate = 0.0;
}

void BitCrusherUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const auto n = buffer.getNumSamples();
    const auto channels = juce::jmin (buffer.getNumChannels(), getNumChannels());
    if (sampleRate <= 0.0 || n > dryCopy.getNumSamples())
        return;
    if (dirty.exchange (false))
        redesign();
    for (int c = 0; c < channels; ++c)
    {
        // The dry copy has to be taken before the shelf, which works in place.
        vsp::copyFloat (dryCopy.getChannel (c), buffer.getChannel (c), (std::size_t) n);
        shelves[(size_t) c]->process (buffer.getChannel (c), n);
    }
    crush (buffer);
    const auto wet = (float) mix.load();
    for (int c = 0; c < channels; ++c)
    {
        vsp::scaleFloatInPlace (buffer.getChannel (c), wet, (std::size_t) n);
        vsp::addScaledFloat (buffer.getChannel (c), dryCopy.getChannel (c), 1.0f - wet, (std::size_t) n);
    }
}

void BitCrusherUnit::crush (ProcessBuffer<float>& buffer) noexcept
{
    const auto step = std::pow (0.5f, (float) bits.load());
    const auto increment = (float) (rate.load() / sampleRate);
    const auto scale = 1.0f / step;
    const auto channels = juce::jmin (buffer.getNumChannels(), getNumChannels());
    float reached = phase;
    for (int c = 0; c < channels; ++c)
    {
        auto* data = buffer.getChannel (c);
        // Each channel starts from the same phase, so all take their new samples at the same
        // positions; the phase is stored only after the last channel.
        auto p = phase;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            p += increment;
            // At 4000 Hz and 44100 Hz the increment is about 0.0907, so from phase 0 the 12th
            // sample is the first to be taken. Until then the output is the held value, which is
            // zero after prepare.
            if (p > 1.0f)
            {
                p -= 1.0f;
                // With 8 bits the scale is 256: 0.3 becomes 77.3, is quantised to 78 and is held
                // as 78 / 256, about 0.305.
                const auto v = (double) data[i] * scale + 0.5;
                held[(size_t) c] = (float) (bit_crusher_unit::quantise (v) * step);
            }
            data[i] = held[(size_t) c];
        }
        reached = p;
    }
    phase = reached;
}

} // namespace audio
