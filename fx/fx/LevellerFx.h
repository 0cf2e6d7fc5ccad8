#pragma once

#include "fx/audio/GainUnit.h"
#include "fx/fx/DecibelRange.h"
#include "fx/fx/Fx.h"

namespace fx
{

/** Wraps an effect between an input gain and an output gain (-9 .. +6 dB each, gliding), so a
    macro effect can trim what goes in and what comes out. Tweaks "Input gain" and "Output gain";
    several sources on one combine by their root mean square. Named after the inner effect with
    "Modulator" appended. Bypassed, the chain runs on a copy and the block stays dry. */
class LevellerFx final : public Fx
{
public:
    enum TweakIndex { inputGainTweak = 0, outputGainTweak = 1, numLevellerTweaks };

    explicit LevellerFx (std::unique_ptr<Fx> inner);

    Fx& getInnerFx() const noexcept { return *innerFx; }

    void setBypassed (bool shouldBeBypassed) override;
    bool isBypassed() const override { return innerFx->isBypassed(); }
    core::Ref<TweakCombinator> createCombinator (int index) override;

protected:
    int getNumStaticTweaks() const override { return numLevellerTweaks; }
    const TweakInfo& getStaticTweakInfo (int index) const override;
    const Tweak& getStaticTweak (int index) const override;
    void setStaticTweak (int index, const Tweak& value) override;
    juce::String getStaticTweakText (int index, int valueIndex) const override;

    void declareUnitPins (audio::PinLayout& pins) override { innerFx->declarePins (pins); }
    void prepareUnit (const audio::PrepareSettings& settings) override;
    void processUnit (audio::ProcessBuffer<float>& buffer) override;
    void releaseUnit() override;
    void activationChanged (int mode) override { innerFx->setActivation (mode); }

private:
    std::unique_ptr<Fx> innerFx;
    DecibelRange range { -9.0, 6.0 };
    mutable std::array<MultiTweak<1>, numLevellerTweaks> tweaks;
    std::unique_ptr<audio::GainUnit> inputGain, outputGain;
    audio::ProcessBuffer<float> scratchView;

    audio::GainUnit* gainOf (int index) const noexcept;
    void runChain (audio::ProcessBuffer<float>& buffer);
};

} // namespace fx
