/*
 * Runs a low-pass and a high-pass side by side on copies of each channel and decides per block
 * which of them, or the dry signal, is heard. A selection change only raises a flag; the next
 * process turns it into section modes, crossfades over that one block and then settles every mode
 * to on or off. Both sections are redesigned on each block, so new parameters need no further
 * signal. The modes belong to the audio thread, the atomics are shared with the setters.
 */
#include "fx/audio/BiFilterUnit.h"

#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/Vsp.h"

#include <cmath>
#include <limits>

namespace audio
{

namespace bi_filter_unit
{
bool differs (double a, double b) noexcept
{
    return std::abs (a - b) > std::numeric_limits<double>::epsilon();
}

/** Multiplies by a ramp over the block: 1 → 0 (down) or 0 → 1. */
void ramp (float* data, int n, bool down) noexcept
{
    // For n = 4 the rising ramp is 0, 0.25, 0.5, 0.75 and the falling one 1, 0.75, 0.5, 0.25. They
    // add up to 1 at each sample, and the full level is first reached by the next block.
    for (int i = 0; i < n; ++i)
    {
        const auto up = (float) i / (float) n;
        data[i] *= down ? 1.0f - up : up;
    }
}
} // namespace bi_filter_unit

BiFilterUnit::BiFilterUnit (int numChannels) : BusUnit (numChannels)
{
    auto& factory = vsp::Context::instance().filterFactory();
    for (int c = 0; c < getNumChannels(); ++c)
    {
        lowPass.filters.push_back (factory.create());
        highPass.filters.push_back (factory.create());
    }
}

BiFilterUnit::~BiFilterUnit() = default;

void BiFilterUnit::setSelection (int value) noexcept
{
    value = juce::jlimit ((int) none, (int) highPassSelected, value);
    if (selection.exchange (value) != value)
        selectionChanged.store (true);
}

void BiFilterUnit::setFrequency (Section& section, double hz) noexcept
{
    if (! std::isfinite (hz))
        return;
    // Must be saved before the new value is stored, as redesign averages the two.
    section.previousFrequency.store (section.frequency.load());
    if (bi_filter_unit::differs (hz, section.frequency.load()))
    {
        section.frequency.store (hz);
        section.dirty.store (true);
    }
}

void BiFilterUnit::setQ (Section& section, double q) noexcept
{
    // No dirty flag is needed: redesign reads q on each block. Zero, negative and non-finite
    // values are ignored.
    if (std::isfinite (q) && q > 0.0)
        section.q.store (q);
}

void BiFilterUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    lowScratch.allocate (getNumChannels(), settings.maximumBlockSize);
    highScratch.allocate (getNumChannels(), settings.maximumBlockSize);
    // The first designs give the filters their state: here, not on the audio thread.
    if (sampleRate > 0.0)
    {
        redesign (lowPass);
        redesign (highPass);
    }
}

void BiFilterUnit::release()
{
    for (auto* section : { &lowPass, &highPass })
        for (auto& filter : section->filters)
            filter->reset();
    lowScratch.release();
    highScratch.release();
    // The modes are kept, so after another prepare a selected section carries on without a new
    // fade.
    sampleRate = 0.0;
}

void BiFilterUnit::select() noexcept
{
    lowPass.dirty.store (true);
    highPass.dirty.store (true);
    const auto fadeOut = [] (Section& s) {
        // A section that is off stays off. Otherwise going from none to one filter would count as
        // two fading sections and drop the dry signal from the blend.
        if (s.mode == on || s.mode == fadingIn)
            s.mode = fadingOut;
    };
    switch (selection.load())
    {
        case lowPassSelected: lowPass.mode = fadingIn; fadeOut (highPass); break;
        case highPassSelected: fadeOut (lowPass); highPass.mode = fadingIn; break;
        default: fadeOut (lowPass); fadeOut (highPass); break;
    }
}

void BiFilterUnit::redesign (Section& section) noexcept
{
    const auto wasDirty = section.dirty.exchange (false);
    // Softens a jump by one intermediate block: from 1000 to 2000 Hz, the first block is designed
    // at 1500 Hz and the next, no longer dirty, at 2000 Hz.
    const auto f = wasDirty ? (section.frequency.load() + section.previousFrequency.load()) / 2.0 : section.frequency.load();
    auto& d = section.description;
    d.sampleRate = sampleRate;
    d.order = 2;
    d.frequency = juce::jlimit (1.0, std::floor (sampleRate / 2.0) - 1.0, f);
    d.q = section.q.load();
    vsp::designIIRFilter (d);
    for (auto& filter : section.filters)
        filter->setDescription (d);
}

void BiFilterUnit::filterChannel (Section& section, ChannelsBuffer& scratch, const ProcessBuffer<float>& block, int c) noexcept
{
    const auto n = block.getNumSamples();
    auto* work = scratch.getChannel (c);
    vsp::copyFloat (work, block.getChannel (c), (std::size_t) n);
    section.filters[(size_t) c]->process (work, n);
    // The filter has run even though its output is dropped here, so its history follows the signal
    // and is current when the section fades in.
    if (section.mode == off)
        vsp::zeroFloat (work, (std::size_t) n);
    else if (section.mode == fadingIn || section.mode == fadingOut)
        bi_filter_unit::ramp (work, n, section.mode == fadingOut);
}

void BiFilterUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const auto n = buffer.getNumSamples();
    // An oversized block passes unchanged, and a pending selection change waits for the next block
    // that fits.
    if (sampleRate <= 0.0 || n > lowScratch.getNumSamples())
        return;
    if (selectionChanged.exchange (false))
        select();
    redesign (lowPass);
    redesign (highPass);

    // The two fading modes have the highest enum values, so this counts the sections in a fade: 0
    // is steady, 1 is a fade against dry, 2 is a change from one filter to the other.
    const auto blending = (lowPass.mode >= fadingIn ? 1 : 0) + (highPass.mode >= fadingIn ? 1 : 0);
    for (int c = 0; c < juce::jmin (buffer.getNumChannels(), getNumChannels()); ++c)
    {
        // Both sections must read the channel before it is overwritten below.
        filterChannel (lowPass, lowScratch, buffer, c);
        filterChannel (highPass, highScratch, buffer, c);
        auto* data = buffer.getChannel (c);
        if (blending == 0)
        {
            // At most one section is on: its output replaces the channel.
            if (lowPass.mode == on)
                vsp::copyFloat (data, lowScratch.getChannel (c), (std::size_t) n);
            if (highPass.mode == on)
                vsp::copyFloat (data, highScratch.getChannel (c), (std::size_t) n);
        }
        else if (blending == 1)
        {
            // The dry channel fades against the one section that fades.
            const auto* fading = lowPass.mode >= fadingIn ? &lowPass : &highPass;
            if (! buffer.isClear())
                bi_filter_unit::ramp (data, n, fading->mode == fadingIn);
            vsp::addFloatInPlace (data, (fading == &lowPass ? lowScratch : highScratch).getChannel (c), (std::size_t) n);
        }
        else
        {
            // Both copies are already ramped in opposite directions, so their sum replaces the dry
            // channel.
            vsp::addFloat (data, lowScratch.getChannel (c), highScratch.getChannel (c), (std::size_t) n);
        }
    }
    // Done after the channel loop because all channels must see the same modes; a fade therefore
    // lasts exactly one block.
    for (auto* section : { &lowPass, &highPass })
        section->mode = section->mode == fadingIn ? on : section->mode == fadingOut ? off : section->mode;
}

} // namespace audio
