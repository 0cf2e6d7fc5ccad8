#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/ChannelsBuffer.h"
#include "fx/vsp/IIRFilter.h"
#include "fx/vsp/IIRFilterDescs.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace audio
{

/** Sample-rate reduction (sample and hold at a rate) and bit-depth quantisation behind a high
    shelf at that rate, mixed with the dry signal. Setters: any thread (taken at the next block);
    unit operations: audio thread. */
class BitCrusherUnit final : public BusUnit
{
public:
    explicit BitCrusherUnit (int channels);
    ~BitCrusherUnit() override;

    void setBits (int value) noexcept { bits.store (juce::jlimit (1, 32, value)); }
    void setRate (double hz) noexcept;
    void setShelfGain (double gain) noexcept { store (shelfGain, gain); }
    void setQ (double value) noexcept { store (q, value); }
    void setMix (double value) noexcept { mix.store (value); }
    int getBits() const noexcept { return bits.load(); }
    double getRate() const noexcept { return rate.load(); }
    double getShelfGain() const noexcept { return shelfGain.load(); }
    double getQ() const noexcept { return q.load(); }
    double getMix() const noexcept { return mix.load(); }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

private:
    std::vector<std::unique_ptr<vsp::IIRFilter>> shelves;
    vsp::IIRShelfDesc shelf { vsp::IIRFilterDesc::highShelf, 44100.0, 2 };
    ChannelsBuffer dryCopy;
    std::atomic<int> bits { 8 };
    std::atomic<double> rate { 4000.0 }, shelfGain { 1.0 }, q { 0.5 }, mix { 0.5 };
    std::atomic<bool> dirty { true };
    double sampleRate = 0.0;
    float phase = 0.0f;
    std::array<float, ProcessBuffer<float>::maxChannels> held {};

    void store (std::atomic<double>& target, double value) noexcept;
    void redesign() noexcept;
    void crush (ProcessBuffer<float>& buffer) noexcept;
};

} // namespace audio
