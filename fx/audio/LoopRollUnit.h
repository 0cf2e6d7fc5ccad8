#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/ChannelsBuffer.h"

#include <array>
#include <atomic>

namespace audio
{

/** Loop roll: while rolling it records the input from the roll's start; the first loop length
    passes through as it is, then the loop repeats. Each period starts with a 256-sample blend
    from the audio recorded just after the loop's end (fading out) into the loop's first samples
    (fading in), followed by the rest of the loop as recorded, so the audio before each wrap runs
    on into the blend without a jump. Loop lengths are whole multiples of 32 samples, at least 32.
    startRoll and stopRoll: audio thread, right before process; setLoopLength: any thread. */
class LoopRollUnit final : public BusUnit
{
public:
    static constexpr int blendLength = 256;

    LoopRollUnit (int channels, bool slip = false);

    void startRoll() noexcept { requested = true; }
    void stopRoll() noexcept { requested = false; }
    /** A length that is not a positive number of milliseconds is refused (the length stays). */
    void setLoopLength (double ms) noexcept;
    double getLoopLength() const noexcept { return loopMs.load (std::memory_order_relaxed); }
    bool isSlipMode() const noexcept { return slipMode; }
    bool isRolling() const noexcept { return rolling; }
    /** The loop length in samples of the current roll. Audio thread. */
    int getLoopSamples() const noexcept { return loopLength; }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

private:
    const bool slipMode;
    double sampleRate = 0.0;
    std::atomic<double> loopMs { 250.0 };
    ChannelsBuffer capture;
    std::array<float, blendLength> fadeIn {}, fadeOut {};
    int captured = 0, loopLength = 0, position = 0;
    bool requested = false, rolling = false, repeating = false;

    void captureBlock (const ProcessBuffer<float>& block) noexcept;
    int loopSamplesFor (double ms) const noexcept;
    /** Output sample of a repeating loop at its current position, per channel. */
    float loopSample (int channel) const noexcept;
};

} // namespace audio
