/*
 * Feeds the filtered sum of two channels through a bank of eight combs per side, then four
 * all-passes, and mixes the result with the dry signal. Setters reach the audio thread through
 * atomics and one changed flag; process takes that flag at the start of a block, retargets the
 * ramps and redesigns a filter whose cutoff moved. Left and right combs share one length ramp per
 * pair, with a fixed offset on the right. prepare must first run with a positive rate, since
 * process returns early without one.
 */
#include "fx/audio/ReverbUnit.h"

#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/Vsp.h"

#include <cmath>
#include <limits>

namespace audio
{

namespace reverb_unit
{
constexpr int combTuning[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr int allPassTuning[] = { 556, 441, 341, 225 };
constexpr int spread = 23;
constexpr float fixedGain = 0.015f, scaleRoom = 0.28f, offsetRoom = 0.7f, scaleDamp = 0.4f;
// The scale at size 1, by the same formula as in applyParameters; the two must change together, or
// a delay could outgrow its line.
constexpr double largestScale = 1.0 * 1.8 + 0.1;

/** Flushes a denormal to 0 without a branch. */
float undenormal (float v) noexcept
{
    // Around 0.1 a float resolves steps of about 7e-9, so a value such as 1e-20 is swallowed by
    // the sum and comes back as 0.
    return (v + 0.1f) - 0.1f;
}

int scaled (int length, double rate) noexcept
{
    // Fractions are dropped: 1116 at 48 kHz gives 1214.
    return (int) ((std::int64_t) length * (std::int64_t) rate / 44100);
}
} // namespace reverb_unit

void ReverbUnit::Ramp::glideTo (double v, int samples) noexcept
{
    target = v;
    // At least one sample, so the division below holds even when a tenth of the rate truncates to
    // 0.
    remaining = std::max (1, samples);
    step = (target - value) / remaining;
}

double ReverbUnit::Ramp::next() noexcept
{
    // The last step lands on the target itself, so rounding in the sums leaves no residue: 0 to 1
    // in 4 samples gives 0.25, 0.5, 0.75, 1.
    if (remaining > 0 && --remaining == 0)
        value = target;
    else if (remaining > 0)
        value += step;
    return value;
}

ReverbUnit::ReverbUnit() : BusUnit (2)
{
    auto& factory = vsp::Context::instance().filterFactory();
    highPassFilter = factory.create();
    lowPassFilter = factory.create();
}

ReverbUnit::~ReverbUnit() = default;

void ReverbUnit::store (std::atomic<double>& target, double value) noexcept
{
    // NaN and infinities are dropped. The value goes in before the flag, so a block that sees the
    // flag also sees the value.
    if (std::isfinite (value) && std::abs (value - target.load()) > std::numeric_limits<double>::epsilon())
    {
        target.store (value);
        changed.store (true);
    }
}

void ReverbUnit::declarePins (PinLayout& pins)
{
    BusUnit::declarePins (pins);
    pins.historyMs = 100;
}

void ReverbUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    if (sampleRate <= 0.0)
        return;
    using namespace reverb_unit;
    // Every line is sized for the largest room now: a size change later only moves read points.
    for (int i = 0; i < 8; ++i)
    {
        for (int side = 0; side < 2; ++side)
        {
            auto& comb = combs[(size_t) (i + 8 * side)];
            // At size 1 and 44.1 kHz pair 0 glides to 2120 samples, 2143 on the right, where the
            // line holds 2189; a read index therefore wraps at most once.
            comb.buffer.assign ((size_t) (scaled (combTuning[i] + spread * side, sampleRate) * largestScale) + 2 + spread, 0.0f);
            comb.writeIndex = 0;
            comb.filterStore = 0.0f;
        }
        lengths[(size_t) i].jump (scaled (combTuning[i], sampleRate));
    }
    for (int i = 0; i < 4; ++i)
        for (int side = 0; side < 2; ++side)
        {
            auto& allPass = allPasses[(size_t) (i + 4 * side)];
            // At least one slot, because process reads the current slot before it checks the
            // index.
            allPass.buffer.assign ((size_t) std::max (1, scaled (allPassTuning[i] + spread * side, sampleRate)), 0.0f);
            allPass.index = 0;
        }
    // A jump, so a freeze set before prepare holds from the first block instead of gliding in.
    freezeRamp.jump (freeze.load());
    frozen = (float) freezeRamp.value;
    monoInput.assign ((size_t) std::max (settings.maximumBlockSize, (int) monoInput.size()), 0.0f);
    // First designs here (they give the filters their state); later ones only change coefficients.
    appliedSize = appliedHighPass = appliedLowPass = -1.0;
    changed.store (true);
    applyParameters();
}

void ReverbUnit::retuneFilter (vsp::IIRBandCutDesc& description, vsp::IIRFilter& filter, double cutoff) noexcept
{
    const auto half = (double) ((int) sampleRate / 2);
    description.sampleRate = sampleRate;
    description.order = 1;
    // Maps 0 to 1 linearly onto 10 Hz up to just under half the rate: 0.5 at 44.1 kHz gives 11030
    // Hz.
    description.frequency = std::clamp (cutoff, 0.0, 0.9999999999999998) * (half - 10.0) + 10.0;
    vsp::designIIRFilter (description);
    filter.setDescription (description);
}

void ReverbUnit::applyParameters() noexcept
{
    using namespace reverb_unit;
    // Cleared before the values are read: a setter that lands during the reads raises it again and
    // is taken at the next block.
    if (! changed.exchange (false))
        return;
    const auto newSize = std::clamp (size.load(), 0.0, 1.0);
    // Without this test a change to another parameter would restart the length glides and stretch
    // one still running.
    if (newSize != appliedSize)
    {
        appliedSize = newSize;
        const auto scale = newSize * 1.8 + 0.1;
        for (int i = 0; i < 8; ++i)
        {
            combTargets[(size_t) i] = (int) (scaled (combTuning[i], sampleRate) * scale);
            lengths[(size_t) i].glideTo (combTargets[(size_t) i], (int) (sampleRate / 10));
        }
    }
    if (highPassCutoff.load() != appliedHighPass)
        retuneFilter (highPass, *highPassFilter, appliedHighPass = highPassCutoff.load());
    if (lowPassCutoff.load() != appliedLowPass)
        retuneFilter (lowPass, *lowPassFilter, appliedLowPass = lowPassCutoff.load());
    freezeRamp.glideTo (freeze.load(), (int) (sampleRate / 10));
}

float ReverbUnit::processComb (Comb& comb, int delay, float input) noexcept
{
    const auto size = (int) comb.buffer.size();
    auto readIndex = comb.writeIndex - delay;
    if (readIndex < 0)
        readIndex += size;
    const auto out = comb.buffer[(size_t) readIndex];
    // A one-pole low-pass inside the loop: damp1 is the share kept from the previous sample, so
    // more damping makes the treble die sooner.
    comb.filterStore = reverb_unit::undenormal (out * damp2 + comb.filterStore * damp1);
    comb.buffer[(size_t) comb.writeIndex] = reverb_unit::undenormal (comb.filterStore * feedback + input);
    if (++comb.writeIndex >= size)
        comb.writeIndex = 0;
    return out;
}

void ReverbUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    using namespace reverb_unit;
    const auto n = buffer.getNumSamples();
    // A block longer than prepared for, or with fewer than two channels, passes through untouched.
    if (sampleRate <= 0.0 || buffer.getNumChannels() < 2 || n > (int) monoInput.size())
        return;
    // Comes before applyParameters, so a freeze set again after the release still glides in from
    // 0.
    if (freezeReleased.exchange (false))
        freezeRamp.jump (0.0);
    applyParameters();

    // The freeze as it stands at the block's start; the ramp then moves on by the block.
    const auto f = (float) freezeRamp.value;
    for (int i = 0; i < n; ++i)
        freezeRamp.next();
    frozen = f;
    // From 0.5 up the input closes, feedback is 1 and damping is off, so the combs keep
    // circulating what they hold. Below that, a duration of 0.75 gives a feedback of 0.91.
    inputGain = f >= 0.5f ? 0.0f : fixedGain;
    feedback = f >= 0.5f ? 1.0f : (float) roomSize.load() * scaleRoom + offsetRoom;
    damp1 = f >= 0.5f ? 0.0f : (float) damping.load() * scaleDamp;
    damp2 = 1.0f - damp1;
    const auto w = (float) width.load(), wetLevel = (float) wet.load(), dryLevel = (float) dry.load();
    // Width 1 keeps each side's own reverb (wet 0.5 gives 0.5 and 0); width 0 puts the same mix on
    // both (0.25 and 0.25).
    const auto wet1 = wetLevel * (w / 2.0f + 0.5f), wet2 = wetLevel * (1.0f - w) / 2.0f;

    auto* left = buffer.getChannel (0);
    auto* right = buffer.getChannel (1);
    for (int k = 0; k < n; ++k)
        monoInput[(size_t) k] = (left[k] + right[k]) * inputGain;
    highPassFilter->process (monoInput.data(), n);
    lowPassFilter->process (monoInput.data(), n);

    for (int k = 0; k < n; ++k)
    {
        const auto x = monoInput[(size_t) k];
        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int i = 0; i < 8; ++i)
        {
            // Stepped once per pair and sample, so both sides glide together, in whole samples.
            const auto d = (int) lengths[(size_t) i].next();
            sumLeft += processComb (combs[(size_t) i], d, x);
            sumRight += processComb (combs[(size_t) i + 8], d + spread, x);
        }
        for (int i = 0; i < 4; ++i)
            for (int side = 0; side < 2; ++side)
            {
                auto& allPass = allPasses[(size_t) (i + 4 * side)];
                auto& s = side == 0 ? sumLeft : sumRight;
                // This slot was written one buffer length ago, so the length is the delay,
                // independent of the room size.
                const auto stored = allPass.buffer[(size_t) allPass.index];
                allPass.buffer[(size_t) allPass.index] = undenormal (s + stored * 0.5f);
                s = stored - s;
                if (++allPass.index >= (int) allPass.buffer.size())
                    allPass.index = 0;
            }
        const auto l = left[k], r = right[k];
        left[k] = sumLeft * wet1 + sumRight * wet2 + l * dryLevel;
        right[k] = sumRight * wet1 + sumLeft * wet2 + r * dryLevel;
    }
}

} // namespace audio
