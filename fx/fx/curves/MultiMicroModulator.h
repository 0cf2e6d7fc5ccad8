#pragma once

#include "fx/fx/Tweaks.h"
#include "fx/fx/curves/MultiCurveModulator.h"

#include <memory>
#include <vector>

namespace fx
{

/** Drives every tweak of a target from the two macro channels: one curve modulator per target
    tweak (the set is fixed at construction). Tweaks: "Amount", then each curve modulator's ten
    named after the target tweak ("Wet/DryAmount", "Wet/DryActive", "Wet/DryInvert" ...). The
    target is not owned and outlives the modulator. Message thread. */
class MultiMicroModulator final : public Tweakable, private TweakableListener
{
public:
    explicit MultiMicroModulator (Tweakable& target);
    ~MultiMicroModulator() override;
    MultiMicroModulator (const MultiMicroModulator&) = delete;
    MultiMicroModulator& operator= (const MultiMicroModulator&) = delete;

    Tweakable& getTarget() const noexcept { return target; }
    MultiCurveModulator* getCurveModulator (int index) const noexcept;

    int getNumTweaks() const override { return tweaks.getNumTweaks() + 1; }
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;

private:
    Tweakable& target;
    MultiTweak<2> amount;
    std::vector<std::unique_ptr<MultiCurveModulator>> curveModulators;
    Tweaks tweaks; // after the modulators it borrows from: destroyed before them

    void tweakableChanged (Tweakable*) override { notifyChanged(); }
};

} // namespace fx
