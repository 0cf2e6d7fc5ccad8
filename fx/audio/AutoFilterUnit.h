#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/ChannelsBuffer.h"
#include "fx/audio/Lfo.h"
#include "fx/vsp/IIRFilter.h"
#include "fx/vsp/IIRFilterDescs.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace audio
{

/** A low shelf and a high shelf swept by an LFO, each mixed with the dry signal: as the LFO
    rises the low shelf falls from its highest frequency to its lowest and the high shelf rises from
    its lowest to its highest (on the mel scale), their gains moving between their values at 0 and
    at 1. Redesigned every 32 samples. Setters: any thread (taken at the next sub-block); unit
    operations: audio thread. */
class AutoFilterUnit final : public BusUnit
{
public:
    static constexpr int subBlock = 32;

    /** One shelf's sweep and level. */
    struct Band
    {
        std::atomic<double> q { 0.5 }, mix { 1.0 }, minFrequency, maxFrequency, gainAtZero { 1.0 }, gainAtOne { 1.0 };
        Band (double lowestHz, double highestHz) : minFrequency (lowestHz), maxFrequency (highestHz) {}
    };

    explicit AutoFilterUnit (int channels);
    ~AutoFilterUnit() override;

    Band& getLowBand() noexcept { return low; }
    Band& getHighBand() noexcept { return high; }
    const Band& getLowBand() const noexcept { return low; }
    const Band& getHighBand() const noexcept { return high; }
    void setDryGain (double gain) noexcept { dryGain.store (gain); }
    void setDepth (double value) noexcept { depth.store (value); }
    /** 0 square, 1 sine, 2 triangle. */
    void setWaveform (int shape) noexcept;
    void setLfoRate (double hz) noexcept;
    double getDryGain() const noexcept { return dryGain.load(); }
    double getDepth() const noexcept { return depth.load(); }
    int getWaveform() const noexcept { return waveform.load(); }
    double getLfoRate() const noexcept { return lfoRate.load(); }
    /** The frequencies the shelves were last designed at (for tests). */
    double getLowShelfFrequency() const noexcept { return lowShelf.frequency; }
    double getHighShelfFrequency() const noexcept { return highShelf.frequency; }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

private:
    Band low { 50.0, 500.0 }, high { 500.0, 5000.0 };
    vsp::IIRShelfDesc lowShelf { vsp::IIRFilterDesc::lowShelf, 44100.0, 2 }, highShelf { vsp::IIRFilterDesc::highShelf, 44100.0, 2 };
    std::vector<std::unique_ptr<vsp::IIRFilter>> lowFilters, highFilters;
    ChannelsBuffer lowScratch, highScratch;
    std::array<Lfo, 3> lfos { Lfo (Lfo::square), Lfo (Lfo::sine), Lfo (Lfo::triangle) };
    std::atomic<double> dryGain { 1.0 }, depth { 0.0 }, lfoRate { 0.5 };
    std::atomic<int> waveform { 0 };
    std::atomic<bool> lfoDirty { true };
    double sampleRate = 0.0, time = 0.0;

    /** Designs both shelves for an LFO value and hands the designs to the filters. */
    void design (double v) noexcept;
};

} // namespace audio
