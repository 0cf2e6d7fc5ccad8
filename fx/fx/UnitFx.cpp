/*
 * Runs one DSP unit per block, either in place or, while bypassed, on a copy whose output is
 * discarded. Scratch memory comes from the base class.
 */
#include "fx/fx/UnitFx.h"

#include "fx/fx/CombinatorForKind.h"
#include "fx/vsp/Vsp.h"

namespace fx
{

namespace unit_fx
{
constexpr int scratchChannels = 4;
} // namespace unit_fx

// The base is built first and takes the wrapper, so the parameter count is asked through the
// getter; the constructor argument is already empty by then.
UnitFx::UnitFx (const juce::String& fxName, std::unique_ptr<audio::Unit> dspUnit, std::unique_ptr<ParametersWrapper> parametersWrapper)
    : Fx (fxName, std::move (parametersWrapper)), unit (std::move (dspUnit)),
      parameterTweaks (getParametersWrapper() != nullptr ? (size_t) getParametersWrapper()->getNumParameters() : 0)
{
    scratchView.setChannelCount (unit_fx::scratchChannels);
}

core::Ref<TweakCombinator> UnitFx::createCombinator (int index)
{
    return combinatorForKind (getTweakInfo (index).kind);
}

void UnitFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    if (isBypassed())
        processOnScratch (buffer);
    else
        unit->process (buffer);
}

void UnitFx::processOnScratch (const audio::ProcessBuffer<float>& block)
{
    // Channels beyond the fourth are left out: for a six-channel block the bypassed unit sees
    // four.
    const auto channels = juce::jmin (block.getNumChannels(), unit_fx::scratchChannels);
    const auto n = block.getNumSamples();
    // Without scratch room for the block the unit misses it; the dry block is kept either way.
    if (n > getSharedScratchLength() || getSharedScratch (0) == nullptr)
        return;
    float* pointers[unit_fx::scratchChannels] {};
    for (int c = 0; c < channels; ++c)
    {
        pointers[c] = getSharedScratch (c);
        vsp::copyFloat (pointers[c], block.getChannel (c), (std::size_t) n);
    }
    scratchView.view (pointers, channels, n);
    // The unit overwrites the copy, so the block stays dry.
    unit->process (scratchView);
}

} // namespace fx
