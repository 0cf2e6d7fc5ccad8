#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/Lfo.h"

#include <array>
#include <atomic>

namespace audio
{

/** Amplitude modulation by an LFO: gain 1 − depth + depth × LFO (or its inverse), updated every
    32 samples with a linear ramp from the previous gain. Setters: any thread (taken at the next
    block); unit operations: audio thread. */
class TremoloUnit final : public BusUnit
{
public:
    explicit TremoloUnit (int channels) : BusUnit (channels) {}

    void setWaveform (int shape) noexcept { waveform.store (std::clamp (shape, 0, 3)); lfoDirty.store (true); }
    void setRate (double hz) noexcept { rate.store (hz); lfoDirty.store (true); }
    void setDepth (double value) noexcept { depth.store (value); }
    void setInvert (bool on) noexcept { invert.store (on); }
    int getWaveform() const noexcept { return waveform.load(); }
    double getRate() const noexcept { return rate.load(); }
    double getDepth() const noexcept { return depth.load(); }
    bool getInvert() const noexcept { return invert.load(); }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override { prepare ({}); }

private:
    std::atomic<int> waveform { Lfo::square };
    std::atomic<double> rate { 0.5 }, depth { 0.5 };
    std::atomic<bool> invert { false }, lfoDirty { true };
    std::array<Lfo, 4> lfos { Lfo (Lfo::square), Lfo (Lfo::sine), Lfo (Lfo::triangle), Lfo (Lfo::sawtooth) };
    double sampleRate = 0.0, time = 0.0, lastGain = 1.0;
};

} // namespace audio
