#pragma once

#include "fx/fx/Tweakable.h"

namespace fx
{

class MacroFx;

/** The two performance tweaks of a macro effect: "Power" (switches it) and the two-channel
    "Amount" (moves every modulated parameter). The values live in the macro effect. */
class MacroTweaks final : public Tweakable
{
public:
    explicit MacroTweaks (MacroFx& owner) : macro (owner) {}

    int getNumTweaks() const override { return 2; }
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;

private:
    MacroFx& macro;
};

} // namespace fx
