#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/ChannelsBuffer.h"
#include "fx/vsp/IIRFilter.h"
#include "fx/vsp/IIRFilterDescs.h"
#include "fx/vsp/NoiseGenerator.h"

#include <atomic>
#include <memory>
#include <vector>

namespace audio
{

/** Adds band-passed uniform noise (a generator of its own per channel, so channels differ) to the
    signal scaled by a dry gain. Setters: any thread (taken at the next block); unit operations:
    audio thread. Filters and generators are made at construction. */
class NoiseUnit final : public BusUnit
{
public:
    explicit NoiseUnit (int channels);
    ~NoiseUnit() override;

    void setCentreFrequency (double hz) noexcept { store (centreFrequency, hz); }
    void setQ (double value) noexcept { store (q, value); }
    void setNoiseLevel (double value) noexcept { store (noiseLevel, value); }
    void setDryGain (double gain) noexcept { dryGain.store (gain); }
    void setNoiseGain (double gain) noexcept { noiseGain.store (gain); }
    double getCentreFrequency() const noexcept { return centreFrequency.load(); }
    double getQ() const noexcept { return q.load(); }
    double getNoiseLevel() const noexcept { return noiseLevel.load(); }
    double getDryGain() const noexcept { return dryGain.load(); }
    double getNoiseGain() const noexcept { return noiseGain.load(); }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

private:
    struct Channel
    {
        std::unique_ptr<vsp::NoiseGenerator> generator;
        vsp::IIRBandPassDesc description;
        std::unique_ptr<vsp::IIRFilter> filter;
    };

    std::vector<Channel> channels;
    ChannelsBuffer noise;
    double sampleRate = 0.0;
    std::atomic<double> dryGain { 0.0 }, centreFrequency { 50.0 }, q { 0.5 }, noiseLevel { 1.0 }, noiseGain { 1.0 };
    std::atomic<bool> dirty { true };

    /** Stores a change beyond rounding and marks the filters for a redesign. */
    void store (std::atomic<double>& target, double value) noexcept;
    void redesign() noexcept;
};

} // namespace audio
