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
    In slip mode a new length does not cut the loop: a shorter one applies at once, a longer one
    waits, and either way, when the repeating loop is 256 samples before its end, the roll records
    afresh from the live input, the loop's next 256 samples fading out into it, and the new loop
    repeats once its length has passed.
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
    std::atomic<double> loopMs { 250.0 }, pendingMs { 250.0 };
    std::atomic<bool> lengthChangeAsked { false };
    ChannelsBuffer capture, tail;
    std::array<float, blendLength> fadeIn {}, fadeOut {};
    int captured = 0, loopLength = 0, position = 0, tailLeft = 0;
    bool requested = false, rolling = false, repeating = false, lengthChangePending = false;

    /** Records the block's samples from offset on. */
    void captureBlock (const ProcessBuffer<float>& block, int offset) noexcept;
    int loopSamplesFor (double ms) const noexcept;
    /** Output sample of a repeating loop at a position, per channel. */
    float loopSampleAt (int channel, int at) const noexcept;
    /** Plays samples from..to of the block: the loop while it repeats, else the live input. */
    void render (ProcessBuffer<float>& buffer, int from, int to) noexcept;
    /** Slip mode: takes a length change asked since the last block. */
    void takeLengthChange() noexcept;
    /** Slip mode: where the repeating loop reaches its tail in this block, records afresh. */
    int slipToNewLoop (ProcessBuffer<float>& buffer) noexcept;
};

} // namespace audio
