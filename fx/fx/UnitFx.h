#pragma once

#include "fx/fx/Fx.h"

#include <vector>

namespace fx
{

/** An effect whose signal work is one DSP unit, which it owns and runs. Bypassed (as it starts),
    the block keeps the dry signal while the unit runs on a copy in the shared scratch, so its
    state (delays, loops, LFOs) keeps moving. Tweak combinators by kind: booleans any-on,
    numbers the mean. */
class UnitFx : public Fx
{
public:
    UnitFx (const juce::String& name, std::unique_ptr<audio::Unit> dspUnit, std::unique_ptr<ParametersWrapper> parametersWrapper = nullptr);

    audio::Unit& getUnit() const noexcept { return *unit; }

    /** Any thread; the audio thread reads it once per block. */
    void setBypassed (bool shouldBeBypassed) override { bypassed.store (shouldBeBypassed, std::memory_order_relaxed); }
    bool isBypassed() const override { return bypassed.load (std::memory_order_relaxed); }

    core::Ref<TweakCombinator> createCombinator (int index) override;

protected:
    void declareUnitPins (audio::PinLayout& pins) override { unit->declarePins (pins); }
    void prepareUnit (const audio::PrepareSettings& settings) override { unit->prepare (settings); }
    void processUnit (audio::ProcessBuffer<float>& buffer) override;
    void releaseUnit() override { unit->release(); }

    /** One value per wrapper parameter, for the effect's getStaticTweak. */
    MultiTweak<1>& getParameterTweak (int index) { return parameterTweaks[(size_t) index]; }

private:
    std::unique_ptr<audio::Unit> unit;
    std::vector<MultiTweak<1>> parameterTweaks;
    std::atomic<bool> bypassed { true };
    audio::ProcessBuffer<float> scratchView;

    void processOnScratch (const audio::ProcessBuffer<float>& block);
};

} // namespace fx
