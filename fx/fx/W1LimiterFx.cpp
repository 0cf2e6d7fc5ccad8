/*
 * Connects four tweaks to the limiter kernel. A set tweak arrives as 0 to 1, is scaled to its
 * natural value and raises a flag; the next block sees the flag and hands all three parameters to
 * the kernel. The limit amount goes the other way, from the kernel to its tweak after each block.
 * The constructor gives the kernel no parameters, so prepareUnit must come before the first block.
 */
#include "fx/fx/W1LimiterFx.h"

#include "fx/fx/CombinatorForKind.h"

#include <cmath>

namespace fx
{

namespace w1_limiter_fx
{
// About 0.0316, a gain of -30 dB.
const double lowestGain = std::pow (10.0, -1.5);
const TweakInfo infos[] = { { "Threshold", TweakInfo::real, 0, 3, 0.0, 1 },
                            { "Ceiling", TweakInfo::real, 0, 3, 0.0, 1 },
                            { "Release", TweakInfo::real, 0, 3, 0.0, 1 },
                            { "LimitAmount", TweakInfo::real, 0, 1, 0.0, 1 } };
// Natural values, not normalised ones: gains of 1 (0 dB) and a release of 0.2 seconds.
constexpr double startValues[] = { 1.0, 1.0, 0.2 };
} // namespace w1_limiter_fx

// Uses lowestGain, which must stay defined above it in this file to be initialised first.
const W1LimiterFx::Range W1LimiterFx::ranges[3] = { { w1_limiter_fx::lowestGain, 1.0 },
                                                    { w1_limiter_fx::lowestGain, 2.0 },
                                                    { 0.001, 5.0 } };

W1LimiterFx::W1LimiterFx (bool pollLimitAmount) : Fx ("W1Limiter")
{
    if (pollLimitAmount)
        addPolledTweak (limitAmountTweak, 10.0);
    for (int i = 0; i < 3; ++i)
    {
        const auto value = w1_limiter_fx::startValues[i];
        values[(size_t) i].store (value);
        // The inverse of the scaling in setStaticTweak, so both copies agree: a ceiling of 1.0 is
        // stored as about 0.492.
        tweaks[(size_t) i].setValue ((value - ranges[i].minimum) / (ranges[i].maximum - ranges[i].minimum), 0);
    }
    // A gain of 1 means no reduction, as lastLimitAmount starts.
    tweaks[limitAmountTweak].setValue (1.0, 0);
}

core::Ref<TweakCombinator> W1LimiterFx::createCombinator (int index)
{
    return combinatorForKind (getTweakInfo (index).kind);
}

double W1LimiterFx::getParameterValue (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, 3) ? values[(size_t) index].load() : 0.0;
}

const TweakInfo& W1LimiterFx::getStaticTweakInfo (int index) const
{
    return juce::isPositiveAndBelow (index, (int) numLimiterTweaks) ? w1_limiter_fx::infos[index] : getInvalidInfo();
}

const Tweak& W1LimiterFx::getStaticTweak (int index) const
{
    return juce::isPositiveAndBelow (index, (int) numLimiterTweaks) ? tweaks[(size_t) index] : getInvalidTweak();
}

void W1LimiterFx::setStaticTweak (int index, const Tweak& value)
{
    // LimitAmount is an output with no entry in ranges or values, so it must not get past this
    // line.
    if (! juce::isPositiveAndBelow (index, (int) numLimiterTweaks) || index == limitAmountTweak)
        return;
    const auto x = value.getValue (0);
    // Checked before the clamp, because NaN fails both of its comparisons and would pass through.
    if (! std::isfinite (x))
        return;
    // Values outside 0..1 would reach a threshold of 0 (a division by zero) or a negative release.
    const auto normalised = juce::jlimit (0.0, 1.0, x);
    const auto& range = ranges[index];
    // A release of 0.5 becomes 0.001 + 4.999 * 0.5 = 2.5005 seconds.
    values[(size_t) index].store (range.minimum + (range.maximum - range.minimum) * normalised);
    tweaks[(size_t) index].setValue (normalised, 0);
    // Raised after the value is stored, so a block that sees the flag also reads the new value.
    parametersChanged.store (true);
}

juce::String W1LimiterFx::getTweakText (int index, int valueIndex) const
{
    if (index == thresholdTweak || index == ceilingTweak)
        return juce::String (20.0 * std::log10 (getParameterValue (index)), 1) + "dB";
    if (index == releaseTweak)
        return juce::String (juce::roundToInt (getParameterValue (index) * 1000.0)) + "ms";
    if (index == limitAmountTweak)
        return juce::String (getLimitAmount());
    return {};
}

void W1LimiterFx::declareUnitPins (audio::PinLayout& pins)
{
    pins.inputs = { "w1In_0", "w1In_1" };
    pins.outputs = { "w1Out_0", "w1Out_1" };
}

void W1LimiterFx::applyParameters() noexcept
{
    kernel.setParameters (values[thresholdTweak].load(), values[ceilingTweak].load(), values[releaseTweak].load(), sampleRate);
}

void W1LimiterFx::prepareUnit (const audio::PrepareSettings& settings)
{
    // A rate of zero or less keeps the previous one, 44100 at first.
    if (settings.sampleRate > 0.0)
        sampleRate = settings.sampleRate;
    // Cleared before the values are read: a change arriving in between raises it again and is
    // applied with the next block.
    parametersChanged.store (false);
    applyParameters();
    kernel.reset();
}

void W1LimiterFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    if (parametersChanged.exchange (false))
        applyParameters();
    const auto channels = buffer.getNumChannels();
    if (channels == 0)
        return;
    // A mono block is limited as a pair of identical channels.
    auto* left = buffer.getChannel (0);
    auto* right = channels > 1 ? buffer.getChannel (1) : left;
    const auto amount = kernel.process (left, right, buffer.getNumSamples(), 1);
    lastLimitAmount.store (amount, std::memory_order_relaxed);
    tweaks[limitAmountTweak].setValue (amount, 0);
}

} // namespace fx
