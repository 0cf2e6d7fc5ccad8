#pragma once

namespace ombra
{

/** The countdown of a quantised action, in milliseconds. Audio thread. */
class QuantizedActionDelay
{
public:
    void setSampleRate (double rate) noexcept;
    void start (double ms) noexcept { remainingMs = ms; }
    void clear() noexcept { remainingMs = 0.0; }
    bool isPending() const noexcept { return remainingMs > 0.0; }
    double getRemainingMs() const noexcept { return remainingMs; }

    /** Counts elapsed off; true when the countdown ran out (within one sample), in which case
        elapsed becomes the part of it that was still needed. */
    bool countDown (double& elapsedMs) noexcept;

private:
    double remainingMs = 0.0, sampleRate = 0.0, msPerSample = 0.0;
};

} // namespace ombra
