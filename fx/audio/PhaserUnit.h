#pragma once

#include "fx/audio/BusUnit.h"

#include <array>
#include <atomic>
#include <vector>

namespace audio
{

/** A six-stage all-pass phaser with feedback: the stages' corner sweeps between two frequencies
    with a sine LFO, and the chain's output is mixed with the dry signal. It runs only between
    start and stop (the block is untouched while off) and switches without a blend. Setters: any
    thread (taken at the next sub-block of 32 samples); start and stop: audio thread, right before
    process. */
class PhaserUnit final : public BusUnit
{
public:
    static constexpr int stages = 6, subBlock = 32;

    explicit PhaserUnit (int channels);

    void setMix (double value) noexcept { store (mix, value, mixDirty); }
    void setFeedback (double value) noexcept { store (feedback, value, feedbackDirty); }
    void setMinFrequency (double hz) noexcept { store (minFrequency, hz, rangeDirty); }
    void setMaxFrequency (double hz) noexcept { store (maxFrequency, hz, rangeDirty); }
    void setRate (double hz) noexcept { store (rate, hz, rateDirty); }
    double getMix() const noexcept { return mix.load(); }
    double getFeedback() const noexcept { return feedback.load(); }
    double getMinFrequency() const noexcept { return minFrequency.load(); }
    double getMaxFrequency() const noexcept { return maxFrequency.load(); }
    double getRate() const noexcept { return rate.load(); }
    void start() noexcept { requested = true; }
    void stop() noexcept { requested = false; }
    bool isRunning() const noexcept { return running; }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override {}

private:
    struct Channel
    {
        float minimumW = 0.0f, maximumW = 0.0f, range = 0.0f, feedback = 0.5f, mix = 0.5f, lastOutput = 0.0f;
        float increment = 0.0f, phase = 0.0f;
        std::array<float, stages> stageState {};
    };

    std::atomic<double> feedback { 0.5 }, mix { 0.5 }, minFrequency { 80.0 }, maxFrequency { 12000.0 }, rate { 0.5 };
    std::atomic<bool> mixDirty { true }, feedbackDirty { true }, rangeDirty { true }, rateDirty { true };
    std::vector<Channel> channels;
    double sampleRate = 44100.0;
    bool running = false, requested = false;

    static void store (std::atomic<double>& target, double value, std::atomic<bool>& dirty) noexcept;
    void takeParameters() noexcept;
};

} // namespace audio
