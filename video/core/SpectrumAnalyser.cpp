/*
 * Turns the newest captured samples into eased band amplitudes: they are windowed, transformed,
 * scaled by the constructor's windowGain and blended into bands, which lasts between calls. A call
 * therefore advances the easing even when out is null.
 */
#include "video/core/SpectrumAnalyser.h"

#include "engine/audio/AudioCapture.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace marlowfen_engine_video
{

SpectrumAnalyser::SpectrumAnalyser()
{
    float sum = 0.0f;
    for (int i = 0; i < fftSize; ++i)
    {
        window[(size_t) i] = 0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float) i / (float) fftSize);
        sum += window[(size_t) i];
    }
    // A sine's peak bin holds half its amplitude times the window's sum.
    windowGain = 2.0f / sum;
}

int SpectrumAnalyser::analyse (const marlowfen_engine::AudioCapture& capture, float* out, int count, float smoothing) noexcept
{
    // Fewer samples than the transform takes (just after the start): silence before them.
    const auto copied = capture.copyLatest (samples.data(), fftSize);
    // The copied samples lie at the front: 500 of them move to indices 1548 to 2047, and the
    // places before them become zero.
    std::rotate (samples.begin(), samples.begin() + copied, samples.end());
    std::fill (samples.begin(), samples.end() - copied, 0.0f);
    // A non-finite sample is silenced, since bands feeds on its own last values and would carry a
    // NaN onwards.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::isfinite (samples[i]) ? samples[i] * window[i] : 0.0f;
    fft.magnitudes (samples.data(), magnitudes.data(), numBands);
    const auto keep = std::isnan (smoothing) ? 0.0f : juce::jlimit (0.0f, 1.0f, smoothing);
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i] = keep * bands[i] + (1.0f - keep) * magnitudes[i] * windowGain;
    if (out != nullptr && count > 0)
        std::copy_n (bands.begin(), std::min (count, numBands), out);
    return numBands;
}

} // namespace marlowfen_engine_video
