#pragma once

#include "engine/tempo/BeatClock.h"
#include "ombra/OmbraAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace marlowfen_engine
{

/** The processor of the session graph that owns the master clock: the session's block advances,
    starts, stops, resets or positions the clock through it (audio thread), and its 33 ms timer
    delivers the clock's changes to the clock's listeners on the message thread. Built and
    destroyed on the message thread. */
class SessionBeatDevice : public ombra::OmbraAudioProcessor,
                          private juce::Timer
{
public:
    /** onProgressChanged runs on the message thread when the 4-beat progress moved. */
    explicit SessionBeatDevice (std::function<void()> onProgressChanged = {});
    ~SessionBeatDevice() override;

    BeatClock& getBeatClock() noexcept { return clock; }
    bool isRunning() const { return clock.isRunning(); }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Advances the running clock by the block; the buffer is left alone. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    // Audio thread, from the session's block.
    void startClock();
    void stopClock (bool reset);
    void resetClock();
    void setTempoAndBeat (double bpm, double beats);
    void advanceElapsedOnly (const juce::AudioBuffer<float>& buffer);

private:
    BeatClock clock;
    std::function<void()> progressChanged;
    double lastProgress = 0.0;

    void timerCallback() override;
};

} // namespace marlowfen_engine
