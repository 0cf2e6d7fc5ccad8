#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace xfx
{

/** A feedback delay line of up to its length in samples with a fractional delay: the output
    lies between the two stored samples around the delay, each weighted by its nearness. Sized
    when made, then audio thread. */
class EchoLine
{
public:
    void allocate (int samples) { buffer.assign ((size_t) juce::jmax (4, samples), 0.0f); }
    void clear() noexcept { std::fill (buffer.begin(), buffer.end(), 0.0f); }
    /** At least one sample (a line reads what it wrote before), less than the length. */
    void setDelaySamples (double samples) noexcept { delay = juce::jlimit (1.0, (double) buffer.size() - 2.0, samples); }
    void setFeedback (float amount) noexcept { feedback = amount; }

    float process (float x) noexcept
    {
        const auto size = (int) buffer.size();
        const auto whole = (int) std::floor (delay);
        const auto fraction = (float) (delay - whole);
        // The sample whole samples back weighs 1 - fraction, the one before it fraction.
        const auto newer = buffer[(size_t) ((writeIndex - whole + size) % size)];
        const auto older = buffer[(size_t) ((writeIndex - whole - 1 + size) % size)];
        const auto out = newer + fraction * (older - newer);
        buffer[(size_t) writeIndex] = feedback * out + x;
        writeIndex = (writeIndex + 1) % size;
        return out;
    }

private:
    std::vector<float> buffer;
    double delay = 1.0;
    float feedback = 0.0f;
    int writeIndex = 0;
};

} // namespace xfx
