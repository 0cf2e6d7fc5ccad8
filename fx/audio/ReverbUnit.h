#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/vsp/IIRFilter.h"
#include "fx/vsp/IIRFilterDescs.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace audio
{

/** A stereo reverb of eight damped combs in parallel and four all-passes in series per side
    (the classic tuning at 44.1 kHz, scaled to the sample rate and a room size), with its input
    filtered by a high-pass and a low-pass, comb lengths that glide when the size changes and a
    freeze that glides in and out. Every delay line is sized in prepare for the largest room, so
    a size change never replaces a buffer the audio thread reads. Setters: any thread (taken at
    the next block); unit operations: audio thread. */
class ReverbUnit final : public BusUnit
{
public:
    ReverbUnit();
    ~ReverbUnit() override;

    void setSize (double value) noexcept { store (size, value); }
    void setDuration (double value) noexcept { store (roomSize, value); }
    void setDamping (double value) noexcept { store (damping, value); }
    void setFreeze (double value) noexcept { store (freeze, value); }
    void setDryLevel (double value) noexcept { store (dry, value); }
    void setWetLevel (double value) noexcept { store (wet, value); }
    void setStereoSpread (double value) noexcept { store (width, value); }
    void setHighPassCutoff (double value) noexcept { store (highPassCutoff, value); }
    void setLowPassCutoff (double value) noexcept { store (lowPassCutoff, value); }
    double getSize() const noexcept { return size.load(); }
    double getDuration() const noexcept { return roomSize.load(); }
    double getDamping() const noexcept { return damping.load(); }
    double getFreeze() const noexcept { return freeze.load(); }
    double getDryLevel() const noexcept { return dry.load(); }
    double getWetLevel() const noexcept { return wet.load(); }
    double getStereoSpread() const noexcept { return width.load(); }
    double getHighPassCutoff() const noexcept { return highPassCutoff.load(); }
    double getLowPassCutoff() const noexcept { return lowPassCutoff.load(); }
    /** Leaves a freeze at once (the input comes back at the next block). Any thread. */
    void releaseFreeze() noexcept { freeze.store (0.0); freezeReleased.store (true); }

    /** The comb delay (left) that pair i glides to. Audio thread, after prepare. */
    int getCombTarget (int pair) const noexcept { return combTargets[(size_t) pair]; }

    void declarePins (PinLayout& pins) override;
    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override {}

private:
    struct Comb
    {
        std::vector<float> buffer;
        int writeIndex = 0;
        float filterStore = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> buffer;
        int index = 0;
    };
    struct Ramp
    {
        double value = 0.0, target = 0.0, step = 0.0;
        int remaining = 0;
        void jump (double v) noexcept { value = target = v; remaining = 0; }
        void glideTo (double v, int samples) noexcept;
        double next() noexcept;
    };

    std::atomic<double> size { 0.5 }, roomSize { 0.75 }, damping { 0.25 }, freeze { 0.0 }, dry { 0.5 }, wet { 0.5 }, width { 1.0 },
        highPassCutoff { 0.0 }, lowPassCutoff { 1.0 };
    std::atomic<bool> changed { true }, freezeReleased { false };

    double sampleRate = 0.0;
    std::array<Comb, 16> combs;
    std::array<AllPass, 8> allPasses;
    std::array<Ramp, 8> lengths;
    std::array<int, 8> combTargets {};
    Ramp freezeRamp;
    float feedback = 0.0f, damp1 = 0.0f, damp2 = 1.0f, inputGain = 0.015f, frozen = 0.0f;
    double appliedSize = -1.0, appliedHighPass = -1.0, appliedLowPass = -1.0;
    std::vector<float> monoInput;
    vsp::IIRBandCutDesc highPass { vsp::IIRFilterDesc::butterworthHighPass, 44100.0, 1 }, lowPass { vsp::IIRFilterDesc::butterworthLowPass, 44100.0, 1 };
    std::unique_ptr<vsp::IIRFilter> highPassFilter, lowPassFilter;

    void store (std::atomic<double>& target, double value) noexcept;
    void applyParameters() noexcept;
    void retuneFilter (vsp::IIRBandCutDesc& description, vsp::IIRFilter& filter, double cutoff) noexcept;
    float processComb (Comb& comb, int delay, float input) noexcept;
};

} // namespace audio
