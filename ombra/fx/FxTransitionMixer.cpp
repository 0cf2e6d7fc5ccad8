/*
 * Fades one block between its dry input and the output of up to two effects. setEntry fills two
 * entries; run copies the dry block once, then lets each active entry work on its own fresh copy
 * and mix the result into the block. Entry 1 fades what entry 0 left there, so their order
 * matters. run empties both entries, so they must be set again for each block.
 */
#include "ombra/fx/FxTransitionMixer.h"

namespace ombra
{

namespace fx_transition_mixer
{
/** block = block x (falling or rising) + work x (the other ramp). */
void crossfade (float* block, const float* work, int n, bool workRising) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        // For n = 4 the rising ramp is 0, 0.25, 0.5, 0.75: it does not reach 1 within the block.
        const auto rising = (float) k / (float) n;
        const auto falling = 1.0f - rising;
        block[k] = block[k] * (workRising ? falling : rising) + work[k] * (workRising ? rising : falling);
    }
}
} // namespace fx_transition_mixer

FxTransitionMixer::FxTransitionMixer() : dry (1, 1), work (1, 1)
{
}

void FxTransitionMixer::prepare (int channels, int blockSize)
{
    dry.setSize (juce::jmax (1, channels), juce::jmax (1, blockSize));
    work.setSize (juce::jmax (1, channels), juce::jmax (1, blockSize));
    workView.setChannelCount (channels);
}

void FxTransitionMixer::reset() noexcept
{
    entries = {};
}

void FxTransitionMixer::setEntry (int entry, fx::Fx* effect, State state) noexcept
{
    if (entry == 0 || entry == 1)
        entries[(size_t) entry] = { effect, state };
}

void FxTransitionMixer::run (audio::ProcessBuffer<float>& block) noexcept
{
    const auto channels = juce::jmin (block.getNumChannels(), dry.getNumChannels());
    const auto frames = juce::jmin (block.getNumSamples(), dry.getNumSamples());
    // Saved before any entry writes to the block, because the second entry still needs the
    // unprocessed input.
    for (int c = 0; c < channels; ++c)
        dry.copyFrom (c, 0, block.getChannel (c), frames);
    for (auto& entry : entries)
    {
        if (entry.state != nothing && frames > 0)
            runEntry (entry, block, channels, frames);
        entry = {};
    }
}

void FxTransitionMixer::runEntry (Entry& entry, audio::ProcessBuffer<float>& block, int channels, int frames) noexcept
{
    for (int c = 0; c < channels; ++c)
        work.copyFrom (c, 0, dry, c, 0, frames);
    workView.view (work);
    workView.setNumSamples (frames);

    auto* effect = entry.effect;
    if (entry.state == fadeInEffect && effect != nullptr)
        effect->setBypassed (false);
    // Relies on the enum order: the states from fadeInEffect up run the effect, those below it
    // leave the dry copy in work.
    if (entry.state >= fadeInEffect && effect != nullptr)
        effect->process (workView);

    for (int c = 0; c < channels; ++c)
    {
        auto* out = block.getChannel (c);
        const auto* in = work.getReadPointer (c);
        switch (entry.state)
        {
            case fadeToDry:
            case fadeInEffect:
                fx_transition_mixer::crossfade (out, in, frames, true);
                break;
            case fadeFromDry:
            case fadeOutEffect:
                fx_transition_mixer::crossfade (out, in, frames, false);
                break;
            case replaceByEffect:
                juce::FloatVectorOperations::copy (out, in, frames);
                break;
            case runUnheard:
            case nothing:
                break;
        }
    }
    // Bypassed only now, since the effect had to process this block to fade out.
    if (entry.state == fadeOutEffect && effect != nullptr)
        effect->setBypassed (true);
}

} // namespace ombra
