/*
 * Multiplies the samples near a region's edges by linear gain ramps and leaves the others
 * untouched. apply settles the fade length, returns early when touchesFade finds the block clear
 * of both fades, then gets one stretch each from fadeInRamp and fadeOutRamp and hands them to
 * applyRamp. A fade is at most half the region, so the two stretches never overlap, even when both
 * fall in one block.
 */
#include "ombra/sources/RegionFader.h"

namespace ombra
{

namespace region_fader
{
void applyRamp (float* const* channels, int numChannels, int offset, int length, float startGain, float endGain)
{
    if (length <= 0)
        return;

    // The end gain belongs to the sample after the ramp, so consecutive blocks join without a
    // repeated value: 0 to 1 over 4 samples gives 0, 0.25, 0.5, 0.75.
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

    // With a fade of 100, a block of 32 that starts 90 samples into the region ramps only its
    // first 10, from 0.9 to 1. Starting at 40 it ramps throughout, from 0.4 to 0.72.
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
        // Forwards with the fade out starting at 900 and a length of 100, p = 880 and n = 32 give
        // k = 12: the ramp starts at offset 20 and heads for 0.88.
        const int k = (int) (blockEnd - fadeOutStart).abs().get();
        return { n - k, k, 1.0f, endGain };
    }

    return { 0, n, 1.0f - (float) (p - fadeOutStart).abs().get() / f, endGain };
}

bool RegionFader::touchesFade (int n, juce::int64 position) const noexcept
{
    // In plain numbers, as most blocks lie between the fades: the distance travelled into the region.
    const auto length = regionEnd.get() - regionStart.get();
    const auto fade = fadeLength.get();
    const auto into = reversed ? regionEnd.get() - position : position - regionStart.get();

    if (fade <= 0 || n <= 0 || into < 0 || into >= length)
        return false;

    return into < fade || into + n >= length - fade;
}

void RegionFader::apply (float* const* channels, int numChannels, int n, juce::int64 position)
{
    // The request is used up by this block, even if the block touches no fade.
    const bool skip = skipFadeIn;
    skipFadeIn = false;

    const auto regionLength = regionEnd.get() - regionStart.get();
    // With a nominal fade of 100, a region of 150 samples gets two fades of 75.
    const auto fade = regionLength < 2 * nominalFade.get() ? regionLength / 2 : nominalFade.get();

    if (fade != fadeLength.get())
        fadeLength = SampleDuration (fade);

    if (! touchesFade (n, position))
        return;

    const SamplePosition p (position);
    const auto& first = reversed ? regionEnd : regionStart;
    const auto& last = reversed ? regionStart : regionEnd;
    // Backwards through a region from 0 to 1000 with a fade of 100, the fade in runs from 1000
    // down to 900 and the fade out from 100 down to 0.
    const auto fadeInEnd = first.moved (fadeLength, reversed);
    const auto fadeOutStart = last.moved (-fadeLength, reversed);
    const auto blockEnd = p.moved (SampleDuration (n), reversed);

    const auto in = fadeInRamp (p, first, fadeInEnd, blockEnd, n);
    const auto out = fadeOutRamp (p, fadeOutStart, blockEnd, n);

    if (! skip)
        region_fader::applyRamp (channels, numChannels, in.offset, in.length, in.startGain, in.endGain);

    region_fader::applyRamp (channels, numChannels, out.offset, out.length, out.startGain, out.endGain);
}

} // namespace ombra
