#pragma once

#include "fx/audio/DspUnit.h"
#include "fx/fx/UnitFx.h"

namespace fx
{

/** An effect over a plug-in host: one tweak per visible plug-in parameter, normalised over the
    parameter's range, shown in the plug-in's own text. Setting a tweak sends no change
    notification (the host is the store). */
class DspFx final : public UnitFx
{
public:
    explicit DspFx (std::unique_ptr<xfx::Dsp> dsp);

    xfx::Dsp& getDsp() const noexcept { return dsp; }
    void setHistoryLength (int ms) noexcept { dsp.setHistoryLength (ms); }

protected:
    int getNumStaticTweaks() const override { return (int) infos.size(); }
    const TweakInfo& getStaticTweakInfo (int index) const override;
    const Tweak& getStaticTweak (int index) const override;
    void setStaticTweak (int index, const Tweak& value) override;
    juce::String getStaticTweakText (int index, int valueIndex) const override;

private:
    xfx::Dsp& dsp;
    std::vector<TweakInfo> infos;
    mutable std::vector<MultiTweak<1>> values;

    /** Takes the unit. */
    explicit DspFx (audio::DspUnit* unit);
    bool valid (int index) const noexcept { return juce::isPositiveAndBelow (index, (int) infos.size()); }
};

} // namespace fx
