#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/ChannelsBuffer.h"
#include "fx/vsp/IIRFilter.h"
#include "fx/vsp/IIRFilterDescs.h"

#include <atomic>
#include <memory>
#include <vector>

namespace audio
{

/** A switchable resonant low-pass or high-pass (or neither); a change of selection blends over
    one block. The filters live as long as the unit and get their first design in prepare: the
    audio thread only ever changes their coefficients, never replaces them, so parameters may
    change from any thread while it runs. Setters: any thread (taken at the next block); unit
    operations: audio thread. */
class BiFilterUnit final : public BusUnit
{
public:
    enum Selection { none = 0, lowPassSelected = 1, highPassSelected = 2 };

    explicit BiFilterUnit (int channels);
    ~BiFilterUnit() override;

    void setSelection (int value) noexcept;
    void setLowFrequency (double hz) noexcept { setFrequency (lowPass, hz); }
    void setHighFrequency (double hz) noexcept { setFrequency (highPass, hz); }
    void setLowQ (double q) noexcept { setQ (lowPass, q); }
    void setHighQ (double q) noexcept { setQ (highPass, q); }
    void setLevel (double value) noexcept { level.store (value); }
    int getSelection() const noexcept { return selection.load(); }
    double getLowFrequency() const noexcept { return lowPass.frequency.load(); }
    double getHighFrequency() const noexcept { return highPass.frequency.load(); }
    double getLowQ() const noexcept { return lowPass.q.load(); }
    double getHighQ() const noexcept { return highPass.q.load(); }
    double getLevel() const noexcept { return level.load(); }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

private:
    enum Mode { off = 0, on = 1, fadingIn = 2, fadingOut = 3 };

    struct Section
    {
        explicit Section (int type) : description (type, 44100.0, 2) {}

        vsp::IIRResoFilterDesc description;
        std::vector<std::unique_ptr<vsp::IIRFilter>> filters;
        int mode = off;
        std::atomic<double> frequency { 50.0 }, previousFrequency { 50.0 }, q { (double) 3.1623f };
        std::atomic<bool> dirty { true };
    };

    Section lowPass { vsp::IIRFilterDesc::resonantLowPass }, highPass { vsp::IIRFilterDesc::resonantHighPass };
    ChannelsBuffer lowScratch, highScratch;
    double sampleRate = 0.0;
    std::atomic<int> selection { none };
    std::atomic<bool> selectionChanged { true };
    std::atomic<double> level { 1.0 };

    static void setFrequency (Section& section, double hz) noexcept;
    static void setQ (Section& section, double q) noexcept;
    void select() noexcept;
    void redesign (Section& section) noexcept;
    void filterChannel (Section& section, ChannelsBuffer& scratch, const ProcessBuffer<float>& block, int channel) noexcept;
};

} // namespace audio
