#pragma once

#include "ombra/sources/SamplePosition.h"

namespace ombra
{

/** Hides the jumps at a region's boundaries: a linear fade in after the region's first boundary and a
    linear fade out before its last one, in the direction of play. Regions shorter than two fades
    share their length between the two. Used on the audio thread by the stage that owns it. */
class RegionFader
{
public:
    explicit RegionFader (int nominalFadeLength);
    ~RegionFader();

    void setRegionStart (juce::int64 position) noexcept { regionStart = SamplePosition (position); }
    void setRegionEnd (juce::int64 position) noexcept { regionEnd = SamplePosition (position); }
    void setReversed (bool shouldBeReversed) noexcept { reversed = shouldBeReversed; }
    /** The next apply leaves out its fade-in. */
    void skipNextFadeIn() noexcept { skipFadeIn = true; }
    /** The fade used by the last apply. */
    int getFadeLength() const noexcept { return (int) fadeLength.get(); }

    /** Ramps n samples of the channels, whose first sample is the source position p, where they lie in
        a fade. Audio thread. */
    void apply (float* const* channels, int numChannels, int n, juce::int64 p);

    static inline std::atomic<int> liveInstances { 0 };

private:
    struct Ramp
    {
        int offset = 0, length = 0;
        float startGain = 1, endGain = 1;
    };

    /** Whether any of the n samples from position lie in a fade. */
    bool touchesFade (int n, juce::int64 position) const noexcept;
    Ramp fadeInRamp (const SamplePosition& p, const SamplePosition& first, const SamplePosition& fadeInEnd,
                     const SamplePosition& blockEnd, int n) const;
    Ramp fadeOutRamp (const SamplePosition& p, const SamplePosition& fadeOutStart, const SamplePosition& blockEnd,
                      int n) const;

    SamplePosition regionStart, regionEnd;
    bool reversed = false;
    SampleDuration fadeLength;
    const SampleDuration nominalFade;
    bool skipFadeIn = false;
};

} // namespace ombra
