#pragma once

#include "fx/audio/Unit.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace fx
{

class Tweakable;

/** Has the user interface re-read an effect's tweaks every period of audio time while the effect
    runs (for values measured on the audio thread, such as a limiter's gain reduction). The audio
    thread only counts time and raises a flag; a message-thread timer turns the flag into the
    effect's change notification, so the audio thread never posts a message (a lock and a system
    call). Entries are added at construction of the effect (message thread). */
class AsyncTweakPoller final : public audio::Unit, private juce::Timer
{
public:
    explicit AsyncTweakPoller (Tweakable& owner);
    ~AsyncTweakPoller() override;

    void addPolledTweak (int index, double periodMs);

    void declarePins (audio::PinLayout&) override {}
    /** Every timer restarts and takes the sample rate. */
    void prepare (const audio::PrepareSettings& settings) override;
    void process (audio::ProcessBuffer<float>& buffer) override;
    /** The timers stop (sample rate 0). */
    void release() override;

    /** Whether a period ended since the message thread last looked. Any thread. */
    bool isUpdatePending() const noexcept { return pending.load(); }

private:
    struct Entry
    {
        int index;
        double periodMs, elapsedMs = 0.0;
    };

    Tweakable& owner;
    std::vector<Entry> entries;
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<bool> pending { false };

    void timerCallback() override;
};

} // namespace fx
