#pragma once

#include "fx/audio/ProcessBuffer.h"

#include <array>

namespace audio
{

/** Reads a history buffer at a variable speed through a Kaiser-windowed sinc (beta 8, five input
    samples either side, 640 table steps per input sample); faster than normal the kernel widens
    with the speed, so what is played faster is filtered rather than aliased. At speed 0 it holds
    each channel's last output. Audio thread. */
class ScratchResampler
{
public:
    static constexpr int maxChannels = 8, stepsPerSample = 640, wingSamples = 5, wingSteps = stepsPerSample * wingSamples;
    static constexpr int tableSize = wingSteps + 4;

    /** The sinc wing and its steps to the next entry (for linear interpolation), made once. */
    struct Kernel
    {
        std::array<float, tableSize> coefficients {}, differences {};
    };
    static const Kernel& getKernel();

    void setChannels (int channels) noexcept;
    /** Input samples per output sample; 0 holds. */
    void setRatio (double newRatio) noexcept { ratio = newRatio; }
    double getRatio() const noexcept { return ratio; }
    void reset() noexcept;

    /** Adds n outputs per channel (to zeroed samples from offset on), the first at the fractional
        position of the history, the next ones ratio further each. */
    void render (ProcessBuffer<float>& out, int offset, float* const* history, int n, double position) noexcept;

private:
    double ratio = 1.0;
    int numChannels = 0;
    std::array<float, maxChannels> lastOutput {};

    double slowed (const float* history, int i, double fraction) const noexcept;
    double faster (const float* history, int i, double fraction) const noexcept;
};

} // namespace audio
