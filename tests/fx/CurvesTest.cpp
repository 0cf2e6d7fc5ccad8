/*
 * Checks the path from a knob position to a target's tweak. A ModulatorCurve shapes the amount, a
 * MultiCurveModulator does so per channel and passes the active channels through the target's
 * combinator, and a MultiMicroModulator moves a whole set of such modulators, one for each
 * parameter of its target. Target sits at the end of that path and shows what was written and how
 * often. Targets are declared before the modulators attached to them, so they are destroyed after
 * them.
 */
#include "fx/fx/MeanTweakCombinator.h"
#include "fx/fx/curves/MultiMicroModulator.h"

#include "tests/fx/TweakValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using fx_test::both;

/** A target with named single-value tweaks; it combines modulations by their mean, or takes the
    first, and counts how often it was set. */
class Target : public fx::Tweakable
{
public:
    // Both vectors get their final size here, so the references handed out by getTweakInfo and
    // getTweak stay valid as long as the target lives.
    Target (int count, bool mean) : values ((size_t) count), useMean (mean)
    {
        for (int i = 0; i < count; ++i)
            infos.push_back ({ "P" + juce::String (i), fx::TweakInfo::real, 0, 3, 0.0, 1 });
    }

    int getNumTweaks() const override { return (int) infos.size(); }
    const fx::TweakInfo& getTweakInfo (int index) const override { return juce::isPositiveAndBelow (index, getNumTweaks()) ? infos[(size_t) index] : getInvalidInfo(); }
    const fx::Tweak& getTweak (int index) const override { return juce::isPositiveAndBelow (index, getNumTweaks()) ? values[(size_t) index] : getInvalidTweak(); }
    // Stores the value before notifying, so a listener that reads the tweak back sees the new one.
    // The count goes up even when the value is unchanged. The index must be below getNumTweaks(),
    // because the vector is indexed directly.
    void setTweak (int index, const fx::Tweak& value) override
    {
        values[(size_t) index].copyFrom (value);
        ++sets;
        notifyChanged();
    }
    // Decides how active channels merge: with channels at 0.2 and 0.6 the mean gives 0.4, while
    // the default from Tweakable takes channel 0 alone.
    core::Ref<fx::TweakCombinator> createCombinator (int index) override
    {
        return useMean ? core::Ref<fx::TweakCombinator> (new fx::MeanTweakCombinator()) : Tweakable::createCombinator (index);
    }

    int sets = 0;

private:
    std::vector<fx::TweakInfo> infos;
    std::vector<fx::MultiTweak<1>> values;
    bool useMean;
};

// The values serve as tweak indices of a ModulatorCurve and as offsets from firstCurveTweak in a
// MultiCurveModulator, so their order must match the curve's own.
enum CurveTweak { invert = 0, minimum, maximum, begin, end, curvature, asymmetry, curveOrigin };

// Applies the settings in list order to a fresh curve and evaluates channel 0. The order counts
// for begin and end, because the curve clamps each against the other's current value.
double shaped (std::initializer_list<std::pair<CurveTweak, double>> settings, double x)
{
    fx::ModulatorCurve curve;
    for (const auto& [index, value] : settings)
        curve.setTweak (index, both (value));
    return curve.evaluate (x, 0);
}

TEST (ModulatorCurve, ShapesTheKnobAsItsSettingsSay)
{
    struct Case
    {
        const char* name;
        // The lists stay valid because Case is an aggregate: brace initialisation ties their
        // backing arrays to the lifetime of the cases array. With a constructor taking the list,
        // they would dangle.
        std::initializer_list<std::pair<CurveTweak, double>> settings;
        double x, expected, tolerance;
    };
    // The bend works on two mirrored halves: at 0.25 with curvature 0.5 it is half of (e^5 - 1) /
    // (e^10 - 1), or 0.00335, and at 0.75 it is 1 minus that. The window rescales, (0.4 - 0.2) /
    // (0.6 - 0.2) = 0.5, and the output range maps 0.5 to 0.2 + 0.5 * 0.2 = 0.3.
    const Case cases[] = {
        { "identity at the start values", {}, 0.37, 0.37, 1e-12 },
        { "asymmetric bend, lower half", { { curvature, 0.5 } }, 0.25, 0.00335, 1e-5 },
        { "asymmetric bend, upper half", { { curvature, 0.5 } }, 0.75, 0.99665, 1e-5 },
        { "asymmetry alone is straight", { { asymmetry, 0.6 } }, 0.3, 0.3, 1e-12 },
        { "below the window", { { begin, 0.2 }, { end, 0.6 } }, 0.1, 0.0, 0.0 },
        { "inside the window", { { begin, 0.2 }, { end, 0.6 } }, 0.4, 0.5, 1e-12 },
        { "above the window", { { begin, 0.2 }, { end, 0.6 } }, 0.8, 1.0, 0.0 },
        { "an empty window", { { begin, 0.5 }, { end, 0.5 } }, 0.5, 0.0, 0.0 },
        { "half inverts", { { invert, 0.5 } }, 0.2, 0.8, 1e-12 },
        { "origin, left", { { curveOrigin, 0.5 } }, 0.25, 0.5, 1e-12 },
        { "origin, right", { { curveOrigin, 0.5 } }, 0.75, 0.5, 1e-12 },
        { "origin, tip", { { curveOrigin, 0.5 } }, 0.5, 0.0, 1e-12 },
        { "output range", { { minimum, 0.2 }, { maximum, 0.4 } }, 0.5, 0.3, 1e-12 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (shaped (c.settings, c.x), c.expected, c.tolerance) << c.name;
}

TEST (LogCurve, BendsByItsCurvature)
{
    struct Case
    {
        double curvature, x, expected, tolerance;
    };
    // The expected values follow (e^(20cx) - 1) / (e^(20c) - 1) for curvature c: at c = 0.05 and x
    // = 0.5 that is 0.6487 / 1.7183 = 0.3775. At 0.04 the curve is a straight line, and a negative
    // x gives the mirrored negative result.
    const Case cases[] = { { 0.04, 0.5, 0.5, 1e-12 }, { 1.0, 0.5, 4.54e-5, 1e-7 }, { -1.0, 0.5, 0.99995, 1e-5 },
                           { 0.05, 0.5, 0.3775, 1e-4 }, { 1.0, 1.0, 1.0, 1e-12 }, { 0.5, -0.5, -(std::exp (5.0) - 1.0) / (std::exp (10.0) - 1.0), 1e-12 } };
    for (const auto& c : cases)
    {
        fx::LogCurve log;
        log.setTweak (0, both (c.curvature));
        EXPECT_NEAR (log.evaluate (c.x, 1), c.expected, c.tolerance) << c.curvature << " at " << c.x;
    }
}

TEST (ModulatorCurve, ClampsEachChannelAndIgnoresNaN)
{
    fx::ModulatorCurve curve;
    EXPECT_EQ (curve.getNumTweaks(), 8);
    EXPECT_EQ (curve.getTweakInfo (7).name, "CurveOrigin");
    EXPECT_EQ (curve.getTweakInfo (1).numValues, 2);
    curve.setTweak (end, both (0.6));
    // Channel 0 asks for 0.9 and is held at the end value 0.6, while channel 1 is below its end
    // and passes unchanged.
    curve.setTweak (begin, both (0.9, 0.1));
    EXPECT_EQ (curve.getTweak (begin).getValue (0), 0.6);
    EXPECT_EQ (curve.getTweak (begin).getValue (1), 0.1);
    curve.setTweak (begin, both (0.3));
    // The same limit from the other side: end cannot drop below begin, so 0.1 becomes 0.3.
    curve.setTweak (end, both (0.1));
    EXPECT_EQ (curve.getTweak (end).getValue (0), 0.3);
    curve.setTweak (minimum, both (-0.5));
    EXPECT_EQ (curve.getTweak (minimum).getValue (0), 0.0);
    // The NaN leaves channel 0 at 0.0 without blocking channel 1, whose 3.0 is clamped to 1.0.
    curve.setTweak (curvature, both (std::nan (""), 3.0));
    EXPECT_EQ (curve.getTweak (curvature).getValue (0), 0.0);
    EXPECT_EQ (curve.getTweak (curvature).getValue (1), 1.0);
    // Index 8 is one past the last tweak; setting it must do nothing, and reading it gives 0.
    curve.setTweak (8, both (1.0));
    EXPECT_EQ (curve.getTweak (8).getFirstValue(), 0.0);
}

TEST (MultiCurveModulator, ActiveChannelsDriveTheTargetThroughItsCombinator)
{
    Target meanTarget (1, true), firstTarget (1, false);
    fx::MultiCurveModulator mean (meanTarget, 0), first (firstTarget, 0);
    EXPECT_EQ (mean.getNumTweaks(), 10);

    mean.setTweak (fx::MultiCurveModulator::amountTweak, both (0.2, 0.6));
    EXPECT_EQ (meanTarget.sets, 0) << "no channel active: the mean target is left alone";
    first.setTweak (fx::MultiCurveModulator::amountTweak, both (0.2, 0.6));
    EXPECT_EQ (firstTarget.getTweak (0).getFirstValue(), 0.0) << "the first-input combinator without channel 0 writes 0";

    mean.setTweak (fx::MultiCurveModulator::activeTweak, both (1.0));
    EXPECT_EQ (meanTarget.sets, 0) << "activation waits for the next amount or curve change";
    mean.setTweak (fx::MultiCurveModulator::amountTweak, both (0.2, 0.6));
    EXPECT_NEAR (meanTarget.getTweak (0).getFirstValue(), 0.4, 1e-12);

    // A curve edit re-applies at once: inverted, the mean of 0.8 and 0.4.
    mean.setTweak (fx::MultiCurveModulator::firstCurveTweak + (int) invert, both (1.0));
    EXPECT_NEAR (meanTarget.getTweak (0).getFirstValue(), 0.6, 1e-12);

    // With just channel 0 active, the 0.1 of channel 1 has no influence on the result.
    first.setTweak (fx::MultiCurveModulator::activeTweak, both (1.0, 0.0));
    first.setTweak (fx::MultiCurveModulator::amountTweak, both (0.7, 0.1));
    EXPECT_NEAR (firstTarget.getTweak (0).getFirstValue(), 0.7, 1e-12);
}

TEST (MultiMicroModulator, NamesEveryParametersModulatorAndMovesThemAllWithItsAmount)
{
    Target target (6, true);
    // Declared outside the inner block so that it outlives the modulator it listens to.
    struct Listener : fx::TweakableListener
    {
        int changes = 0;
        void tweakableChanged (fx::Tweakable*) override { ++changes; }
    } listener;
    {
        fx::MultiMicroModulator micro (target);
        micro.addListener (&listener);
        // One shared amount plus ten tweaks for each of the six parameters. Parameter p starts at
        // index 1 + 10p, which puts the last tweak of P5 at 1 + 50 + 9 = 60.
        EXPECT_EQ (micro.getNumTweaks(), 61);
        EXPECT_EQ (micro.getTweakInfo (1).name, "P0Amount");
        EXPECT_EQ (micro.getTweakInfo (2).name, "P0Active");
        EXPECT_EQ (micro.getTweakInfo (3).name, "P0Invert");
        EXPECT_EQ (micro.getTweakInfo (60).name, "P5CurveOrigin");

        micro.setTweak (micro.findTweakIndex ("P2Active"), both (1.0));
        micro.setTweak (micro.findTweakIndex ("P2Max"), both (0.5));
        // Index 0 is the shared amount. It reaches the modulator of P2 as 0.8 in both channels,
        // and the maximum of 0.5 scales it to 0.4 at the target.
        micro.setTweak (0, both (0.8));
        EXPECT_NEAR (target.getTweak (2).getFirstValue(), 0.4, 1e-12);
        EXPECT_EQ (target.getTweak (1).getFirstValue(), 0.0) << "inactive parameters are left alone";
        EXPECT_EQ (micro.getCurveModulator (2)->getTweak (0).getValue (1), 0.8);
        EXPECT_GT (listener.changes, 0);
        micro.removeListener (&listener);
    }
    // The modulator has been destroyed by now and must have taken itself off the target's listener
    // list, or the target would later notify a dead object.
    EXPECT_TRUE (target.getListeners().empty());
}

} // namespace
