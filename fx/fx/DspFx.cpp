/*
 * Maps normalised tweaks to the plug-in's parameter ranges and back. The descriptions are built
 * once at construction, while values are read from the plug-in each time, so changes made
 * elsewhere show up too.
 */
#include "fx/fx/DspFx.h"

#include "fx/fx/DspParametersWrapper.h"

#include <cmath>

namespace fx
{

DspFx::DspFx (std::unique_ptr<xfx::Dsp> newDsp) : DspFx (new audio::DspUnit (std::move (newDsp)))
{
}

// A raw pointer stays valid whichever base argument is evaluated first.
DspFx::DspFx (audio::DspUnit* unit)
    : UnitFx (unit->getDsp().getName(), std::unique_ptr<audio::Unit> (unit), std::make_unique<DspParametersWrapper> (unit->getDsp())),
      dsp (unit->getDsp())
{
    for (const auto& p : DspParametersWrapper (dsp).getParameters())
        infos.push_back ({ p.name, TweakInfo::real, p.isTime ? 0 : 1, 3, p.defaultValue, 1 });
    // Sized once, so references handed out by getStaticTweak stay valid; a later read of the same
    // index overwrites the value behind them.
    values.resize (infos.size());
}

const TweakInfo& DspFx::getStaticTweakInfo (int index) const
{
    return valid (index) ? infos[(size_t) index] : getInvalidInfo();
}

const Tweak& DspFx::getStaticTweak (int index) const
{
    if (! valid (index))
        return getInvalidTweak();
    const auto& p = dsp.parameterInfo (index);
    // A parameter ranging from -60 to 0 that stands at -15 gives 0.75.
    values[(size_t) index].setValue ((dsp.parameterValue (index) - p.minimum) / (double) (p.maximum - p.minimum), 0);
    return values[(size_t) index];
}

void DspFx::setStaticTweak (int index, const Tweak& value)
{
    const auto x = value.getValue (0);
    // Clamping would not remove a NaN, so non-finite values are refused before they reach the
    // plug-in.
    if (! valid (index) || ! std::isfinite (x))
        return;
    const auto& p = dsp.parameterInfo (index);
    dsp.setParameter (index, (float) (p.minimum + (p.maximum - p.minimum) * juce::jlimit (0.0, 1.0, x)));
    values[(size_t) index].copyFrom (value);
}

juce::String DspFx::getStaticTweakText (int index, int) const
{
    return valid (index) ? dsp.formatValue (index, dsp.parameterValue (index)) : juce::String();
}

} // namespace fx
