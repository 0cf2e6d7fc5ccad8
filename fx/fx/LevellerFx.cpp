/*
 * Puts an inner effect between an input and an output gain and runs the three in series on one
 * buffer. The gain units hold the actual gains; the tweaks are normalised copies, refreshed when
 * read. While bypassed, the chain runs on a scratch copy, so the inner effect is still processed
 * but the caller's block stays as it came.
 */
#include "fx/fx/LevellerFx.h"

#include "fx/fx/RMSTweakCombinator.h"
#include "fx/fx/ValueText.h"
#include "fx/vsp/Vsp.h"

namespace fx
{

namespace leveller_fx
{
const TweakInfo infos[] = { { "Input gain", TweakInfo::real, 0, 3, 1.0, 1 }, { "Output gain", TweakInfo::real, 0, 3, 1.0, 1 } };
constexpr int scratchChannels = 4;
} // namespace leveller_fx

// The base is initialised before innerFx, so the name is read before the pointer is moved from.
// The inner effect must not be null.
LevellerFx::LevellerFx (std::unique_ptr<Fx> inner) : Fx (inner->getName() + "Modulator"), innerFx (std::move (inner))
{
    // The inner effect's pins size the gains: its input count for the first, its output count for
    // the second.
    audio::PinLayout pins;
    innerFx->declarePins (pins);
    inputGain = std::make_unique<audio::GainUnit> (pins.getNumInputs());
    outputGain = std::make_unique<audio::GainUnit> (pins.getNumOutputs());
    scratchView.setChannelCount (leveller_fx::scratchChannels);
}

audio::GainUnit* LevellerFx::gainOf (int index) const noexcept
{
    return index == inputGainTweak ? inputGain.get() : index == outputGainTweak ? outputGain.get() : nullptr;
}

void LevellerFx::setBypassed (bool shouldBeBypassed)
{
    inputGain->setBypassed (shouldBeBypassed);
    innerFx->setBypassed (shouldBeBypassed);
    outputGain->setBypassed (shouldBeBypassed);
}

core::Ref<TweakCombinator> LevellerFx::createCombinator (int)
{
    return core::Ref<TweakCombinator> (new RMSTweakCombinator());
}

const TweakInfo& LevellerFx::getStaticTweakInfo (int index) const
{
    // gainOf() doubles as the index check: it is null for all but the two gains, so the table is
    // not read out of range.
    return gainOf (index) != nullptr ? leveller_fx::infos[index] : getInvalidInfo();
}

const Tweak& LevellerFx::getStaticTweak (int index) const
{
    auto* gain = gainOf (index);
    if (gain == nullptr)
        return getInvalidTweak();
    auto& tweak = tweaks[(size_t) index];
    // Refreshed from the gain unit on each call; the returned reference is to a stored slot that
    // the next read of the same index overwrites.
    tweak.setValue (range.toNormalised (gain->getGain()), 0);
    return tweak;
}

void LevellerFx::setStaticTweak (int index, const Tweak& value)
{
    auto* gain = gainOf (index);
    const auto x = value.getValue (0);
    // Tested before the clamp because jlimit lets NaN through.
    if (gain == nullptr || ! std::isfinite (x))
        return;
    gain->setGain (range.toGain (juce::jlimit (0.0, 1.0, x)));
    tweaks[(size_t) index].copyFrom (value);
}

juce::String LevellerFx::getStaticTweakText (int index, int) const
{
    auto* gain = gainOf (index);
    return gain != nullptr ? value_text::gainDecibels (range, gain->getGain()) : juce::String();
}

void LevellerFx::prepareUnit (const audio::PrepareSettings& settings)
{
    inputGain->prepare (settings);
    innerFx->prepare (settings);
    outputGain->prepare (settings);
}

void LevellerFx::releaseUnit()
{
    inputGain->release();
    innerFx->release();
    outputGain->release();
}

void LevellerFx::runChain (audio::ProcessBuffer<float>& buffer)
{
    inputGain->process (buffer);
    innerFx->process (buffer);
    outputGain->process (buffer);
}

void LevellerFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    if (! isBypassed())
    {
        runChain (buffer);
        return;
    }
    const auto n = buffer.getNumSamples();
    // Without scratch long enough for the block the chain is skipped, and the buffer still passes
    // unchanged.
    if (n > getSharedScratchLength() || getSharedScratch (0) == nullptr)
        return;
    float* pointers[leveller_fx::scratchChannels] {};
    // At most four channels are copied, so a six-channel block runs the chain on its first four.
    const auto channels = juce::jmin (buffer.getNumChannels(), leveller_fx::scratchChannels);
    for (int c = 0; c < channels; ++c)
    {
        pointers[c] = getSharedScratch (c);
        vsp::copyFloat (pointers[c], buffer.getChannel (c), (std::size_t) n);
    }
    scratchView.view (pointers, channels, n);
    runChain (scratchView);
}

} // namespace fx
