#pragma once

#include "fx/audio/ProcessBuffer.h"

namespace audio
{

/** The loudness of a scratched or braked sound as a function of its playing speed, ramped
    linearly over each chunk from the gain of the chunk before. Audio thread. */
class ScratchGain
{
public:
    enum Function { phono = 0, quick, logarithmic, lowSpeedDown, hiSqrtLogLowLin, numFunctions };

    /** The gain of the function for a speed. */
    static float gainFor (int function, double speed) noexcept;

    /** Out-of-range indexes are ignored. */
    void setFunction (int index) noexcept;
    int getFunction() const noexcept { return function; }
    float getGain() const noexcept { return gain; }

    /** Ramps the first n samples of every channel from the last gain to the speed's gain. */
    void apply (ProcessBuffer<float>& out, int offset, int n, double speed) noexcept;

private:
    int function = phono;
    float gain = 1.0f;
};

} // namespace audio
