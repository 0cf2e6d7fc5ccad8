#pragma once

#include "fx/fx/MacroFx.h"

#include <atomic>
#include <vector>

namespace test_support
{

/** An inner effect that does nothing but remember what it was told: its pins ask for historyMs of
    past input, and it keeps the beat length and counts time-tweak updates. */
class RecordingInnerFx : public fx::Fx
{
public:
    explicit RecordingInnerFx (int historyMs = 10) : fx::Fx ("Recorder"), history (historyMs) {}

    void setBeatLength (double beats) override { beatLength.store (beats); }
    double getBeatLength() const override { return beatLength.load(); }
    void updateTimeTweaks (bool continuous) override { timeUpdates.fetch_add (1); }

    std::atomic<double> beatLength { -1.0 };
    std::atomic<int> timeUpdates { 0 };

protected:
    int getNumStaticTweaks() const override { return 0; }
    const fx::TweakInfo& getStaticTweakInfo (int) const override { return getInvalidInfo(); }
    const fx::Tweak& getStaticTweak (int) const override { return getInvalidTweak(); }
    void setStaticTweak (int, const fx::Tweak&) override {}
    void declareUnitPins (audio::PinLayout& pins) override { pins.historyMs = history; }
    void prepareUnit (const audio::PrepareSettings&) override {}
    void processUnit (audio::ProcessBuffer<float>&) override {}
    void releaseUnit() override {}

private:
    const int history;
};

/** A mini effect that multiplies every sample by a factor while it is switched on (any state but
    off), and counts what it processed. Its unit runs on the audio thread. */
class GainTestFx : public fx::MacroFx
{
public:
    explicit GainTestFx (float gainFactor = 1.0f, int historyMs = 10)
        : fx::MacroFx (std::make_unique<RecordingInnerFx> (historyMs)), factor (gainFactor) {}

    RecordingInnerFx& getRecorder() const { return static_cast<RecordingInnerFx&> (getInnerFx()); }

    std::atomic<float> factor;
    std::atomic<int> blocksProcessed { 0 }, framesProcessed { 0 };
    std::atomic<bool> prepared { false };

protected:
    void declareUnitPins (audio::PinLayout&) override {}
    void prepareUnit (const audio::PrepareSettings&) override { prepared.store (true); }
    void processUnit (audio::ProcessBuffer<float>& buffer) override
    {
        if (getActivationState() != off)
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                juce::FloatVectorOperations::multiply (buffer.getChannel (c), factor.load(), buffer.getNumSamples());
        blocksProcessed.fetch_add (1);
        framesProcessed.fetch_add (buffer.getNumSamples());
    }
    void releaseUnit() override { prepared.store (false); }
};

} // namespace test_support
