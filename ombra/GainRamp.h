#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

/** Applies a gain that moves linearly from `from` to `to` over the block (sample i gets
    from + i (to - from) / n); equal ends become a plain gain, 0 clearing and 1 leaving the samples.
    Audio thread. */
void applyGainRamp (juce::AudioBuffer<float>& buffer, int channel, float from, float to) noexcept;
void applyGainRamp (juce::AudioBuffer<float>& buffer, float from, float to) noexcept;

} // namespace ombra
