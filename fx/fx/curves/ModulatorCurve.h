#pragma once

#include "fx/fx/StaticTweaks.h"
#include "fx/fx/curves/AsymmetricCurve.h"
#include "fx/fx/curves/CurveOrigin.h"
#include "fx/fx/curves/InputScalingCurve.h"
#include "fx/fx/curves/InverseCurve.h"
#include "fx/fx/curves/OutputScalingCurve.h"

namespace fx
{

/** The shaping of a macro knob for one parameter: fold around the origin, input window,
    inversion, asymmetric log bend, output range. Its eight tweaks are "Invert", "Min", "Max",
    "Begin", "End", "Curvature", "Asymmetry" and "CurveOrigin"; at their start values it is the
    identity. Message thread. */
class ModulatorCurve final : public Curve, private TweakableListener
{
public:
    ModulatorCurve();
    ~ModulatorCurve() override;
    ModulatorCurve (const ModulatorCurve&) = delete;
    ModulatorCurve& operator= (const ModulatorCurve&) = delete;

    int getNumTweaks() const override { return tweaks.getNumTweaks(); }
    const TweakInfo& getTweakInfo (int index) const override { return tweaks.getTweakInfo (index); }
    const Tweak& getTweak (int index) const override { return tweaks.getTweak (index); }
    void setTweak (int index, const Tweak& value) override { tweaks.setTweak (index, value); }
    double evaluate (double x, int channel) const override { return origin.evaluate (x, channel); }

private:
    InputScalingCurve inputScaling;
    InverseCurve inverse;
    LogCurve log;
    AsymmetricCurve asymmetric { log };
    CurveOrigin origin;
    OutputScalingCurve outputScaling;
    StaticTweaks<6> tweaks;

    void tweakableChanged (Tweakable*) override { notifyChanged(); }
};

} // namespace fx
