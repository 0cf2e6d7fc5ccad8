#pragma once

#include "fx/fx/Fx.h"

#include <array>

namespace ombra
{

/** Fades between the dry signal and up to two effects over one block, for the mini FX's power and
    effect switches. Each entry runs on a copy of the dry block, with the rising ramp k / n and the
    falling ramp 1 - k / n for frame k of n. Audio thread, except prepare. */
class FxTransitionMixer
{
public:
    enum State
    {
        nothing = -1,
        fadeToDry = 0,       // block fades out, dry fades in
        fadeFromDry = 1,     // dry fades out, block fades in
        fadeInEffect = 2,    // the effect, unbypassed first, fades in
        fadeOutEffect = 3,   // the effect fades out, then is bypassed
        replaceByEffect = 4, // the effect's output of the dry block becomes the block
        runUnheard = 5       // the effect runs on the dry block, its output dropped
    };

    FxTransitionMixer();

    /** Sizes both work buffers; the mixer then handles blocks up to that shape without allocating. */
    void prepare (int channels, int blockSize);
    /** Both entries to (null, nothing). */
    void reset() noexcept;
    void setEntry (int entry, fx::Fx* effect, State state) noexcept;
    /** Runs entry 0 then entry 1 on the block, which has at most the prepared shape (channels or
        frames beyond it pass unchanged); each entry returns to nothing. */
    void run (audio::ProcessBuffer<float>& block) noexcept;

private:
    struct Entry
    {
        fx::Fx* effect = nullptr;
        State state = nothing;
    };

    juce::AudioBuffer<float> dry, work;
    audio::ProcessBuffer<float> workView;
    std::array<Entry, 2> entries;

    void runEntry (Entry& entry, audio::ProcessBuffer<float>& block, int channels, int frames) noexcept;
};

} // namespace ombra
