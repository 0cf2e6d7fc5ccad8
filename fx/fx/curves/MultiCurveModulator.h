#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/curves/ModulatorCurve.h"

namespace fx
{

/** Drives one tweak of a target from the two macro channels: each active channel's position
    ("Amount") passes through the modulator's own curve, and the target's combinator for that
    tweak turns the results into the value the target is set to. Tweaks: "Amount", "Active", then
    the curve's eight. A curve edit re-applies the modulation at once. The target is not owned and
    outlives the modulator. Message thread. */
class MultiCurveModulator final : public Tweakable, private TweakableListener
{
public:
    enum TweakIndex { amountTweak = 0, activeTweak = 1, firstCurveTweak = 2 };

    MultiCurveModulator (Tweakable& target, int targetIndex);
    ~MultiCurveModulator() override;
    MultiCurveModulator (const MultiCurveModulator&) = delete;
    MultiCurveModulator& operator= (const MultiCurveModulator&) = delete;

    ModulatorCurve& getCurve() noexcept { return curve; }

    int getNumTweaks() const override { return curve.getNumTweaks() + firstCurveTweak; }
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;

private:
    Tweakable& target;
    const int targetIndex;
    ModulatorCurve curve;
    MultiTweak<2> amount, active;
    core::Ref<TweakCombinator> combinator;
    MultiCombinableTweak<2> inputs;

    void applyAmount();
    void tweakableChanged (Tweakable*) override { applyAmount(); }
};

} // namespace fx
