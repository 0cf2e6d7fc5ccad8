#include "fx/fx/UnitFx.h"

#include "fx/fx/BoolTweakCombinator.h"
#include "fx/fx/MeanTweakCombinator.h"
#include "fx/vsp/Vsp.h"

namespace fx
{

namespace unit_fx
{
constexpr int scratchChannels = 4;
} // namespace unit_fx

UnitFx::UnitFx (const juce::String& fxName, std::unique_ptr<audio::Unit> dspUnit, std::unique_ptr<ParametersWrapper> parametersWrapper)
    : Fx (fxName, std::move (parametersWrapper)), unit (std::move (dspUnit)),
      parameterTweaks (getParametersWrapper() != nullptr ? (size_t) getParametersWrapper()->getNumParameters() : 0)
{
    scratchView.setChannelCount (unit_fx::scratchChannels);
}

core::Ref<TweakCombinator> UnitFx::createCombinator (int index)
{
    const auto kind = getTweakInfo (index).kind;
    if (kind == TweakInfo::boolean)
        return core::Ref<TweakCombinator> (new BoolTweakCombinator());
    if (kind == TweakInfo::real || kind == TweakInfo::bipolar)
        return core::Ref<TweakCombinator> (new MeanTweakCombinator());
    return nullptr;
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
    unit->process (scratchView);
}

} // namespace fx
