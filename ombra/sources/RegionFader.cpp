#include "ombra/sources/RegionFader.h"

namespace ombra
{

namespace region_fader
{
void applyRamp (float* const* channels, int numChannels, int offset, int length, float startGain, float endGain)
{
    if (length <= 0)
        return;

    const float step = (endGain - startGain) / (float) length;

    for (int c = 0; c < numChannels; ++c)
    {
        if (channels[c] == nullptr)
            continue;

        auto* samples = channels[c] + offset;

        for (int k = 0; k < length; ++k)
            samples[k] *= startGain + (float) k * step;
    }
}
} // namespace region_fader

RegionFader::RegionFader (int nominalFadeLength) : fadeLength (nominalFadeLength), nominalFade (nominalFadeLength)
{
    ++liveInstances;
}

RegionFader::~RegionFader()
{
    --liveInstances;
}

RegionFader::Ramp RegionFader::fadeInRamp (const SamplePosition& p, const SamplePosition& first,
                                           const SamplePosition& fadeInEnd, const SamplePosition& blockEnd, int n) const
{
    if (! p.precedes (fadeInEnd, reversed))
        return {};

    const auto f = (float) fadeLength.get();
    const float startGain = (float) (p - first).abs().get() / f;

    if (blockEnd.follows (fadeInEnd, reversed))
        return { 0, (int) (fadeInEnd - p).abs().get(), startGain, 1.0f };

    return { 0, n, startGain, (float) (blockEnd - first).abs().get() / f };
}

RegionFader::Ramp RegionFader::fadeOutRamp (const SamplePosition& p, const SamplePosition& fadeOutStart,
                                            const SamplePosition& blockEnd, int n) const
{
    if (! blockEnd.follows (fadeOutStart, reversed))
        return {};

    const auto f = (float) fadeLength.get();
    const float endGain = 1.0f - (float) (blockEnd - fadeOutStart).abs().get() / f;

    if (p.precedes (fadeOutStart, reversed))
    {
        const int k = (int) (blockEnd - fadeOutStart).abs().get();
        return { n - k, k, 1.0f, endGain };
    }

    return { 0, n, 1.0f - (float) (p - fadeOutStart).abs().get() / f, endGain };
}

void RegionFader::apply (float* const* channels, int numChannels, int n, juce::int64 position)
{
    const bool skip = skipFadeIn;
    skipFadeIn = false;

    const auto regionLength = regionEnd - regionStart;
    fadeLength = regionLength.get() < 2 * nominalFade.get() ? SampleDuration (regionLength.get() / 2) : nominalFade;

    if (fadeLength.get() <= 0 || n <= 0)
        return;

    const SamplePosition p (position);
    const auto& first = reversed ? regionEnd : regionStart;
    const auto& last = reversed ? regionStart : regionEnd;
    const auto fadeInEnd = first.moved (fadeLength, reversed);
    const auto fadeOutStart = last.moved (-fadeLength, reversed);
    const auto blockEnd = p.moved (SampleDuration (n), reversed);

    if (p.precedes (first, reversed) || p.followsOrEquals (last, reversed))
        return;

    if (p.followsOrEquals (fadeInEnd, reversed) && blockEnd.precedes (fadeOutStart, reversed))
        return;

    const auto in = fadeInRamp (p, first, fadeInEnd, blockEnd, n);
    const auto out = fadeOutRamp (p, fadeOutStart, blockEnd, n);

    if (! skip)
        region_fader::applyRamp (channels, numChannels, in.offset, in.length, in.startGain, in.endGain);

    region_fader::applyRamp (channels, numChannels, out.offset, out.length, out.startGain, out.endGain);
}

} // namespace ombra
