#pragma once

#include "fx/audio/LoopRollUnit.h"
#include "fx/fx/UnitFx.h"

namespace fx
{

/** "LoopRoll" ("SlipRoll" over a unit in slip mode): rolls while switched on. One tweak,
    "Length" (10 .. 6000 ms), which can follow the tempo. */
class LoopRollFx final : public UnitFx
{
public:
    explicit LoopRollFx (std::unique_ptr<audio::LoopRollUnit> unit);

    audio::LoopRollUnit& getRollUnit() const noexcept { return roll; }

protected:
    int getNumStaticTweaks() const override { return 1; }
    const TweakInfo& getStaticTweakInfo (int index) const override;
    const Tweak& getStaticTweak (int index) const override;
    void setStaticTweak (int index, const Tweak& value) override;
    juce::String getStaticTweakText (int index, int valueIndex) const override;
    /** Starts the roll on the first block, stops it on the last, and always runs the unit. */
    void processUnit (audio::ProcessBuffer<float>& buffer) override;

private:
    /** The reference is taken before the unit is handed on (the wrapper needs it). */
    LoopRollFx (audio::LoopRollUnit& unitReference, std::unique_ptr<audio::LoopRollUnit>&& unit);

    audio::LoopRollUnit& roll;
    mutable MultiTweak<1> length;
};

} // namespace fx
