#pragma once

#include "fx/vsp/RealFft.h"

#include <array>

namespace marlowfen_engine
{
class AudioCapture;
}

namespace marlowfen_engine_video
{

/** The spectrum of the newest captured output samples for the picture: 1024 bands from 0 to half
    the sample rate, each the amplitude of its frequency (a full-scale sine reads about 1), eased
    from one frame to the next by a smoothing factor. The transform's plans are made by the
    constructor; analysing allocates nothing. One thread at a time (the render thread). */
class SpectrumAnalyser
{
public:
    static constexpr int fftSize = 2048;
    static constexpr int numBands = fftSize / 2;

    SpectrumAnalyser();

    /** Writes min (numBands, count) bands to out, each smoothing × its last value + (1 − smoothing)
        × the new one (smoothing kept within 0 to 1; NaN is 0), and answers numBands. */
    int analyse (const marlowfen_engine::AudioCapture& capture, float* out, int count, float smoothing) noexcept;

private:
    vsp::RealFft fft { fftSize };
    std::array<float, fftSize> window {}, samples {};
    std::array<float, numBands + 1> magnitudes {};
    std::array<float, numBands> bands {};
    float windowGain = 1.0f;
};

} // namespace marlowfen_engine_video
