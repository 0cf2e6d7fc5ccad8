#pragma once

#include "engine/tempo/BeatClock.h"
#include "tests/support/JackCapture.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace session_tests
{

/** Wraps the session's device callback and notes, for every block, the server's frame time of its
    cycle beside the session clock's sample count and position before the block moves it on, so a
    captured frame can be traced back to the clock. The notes live in memory reserved up front. */
class ClockStamps : public juce::AudioIODeviceCallback
{
public:
    struct Stamp
    {
        std::uint32_t frameTime;
        std::int64_t clockSamples;
        double clockUnits;
    };

    ClockStamps (juce::AudioIODeviceCallback& wrapped, const test_support::JackCapture& server,
                 const marlowfen_engine::BeatClock& beatClock)
        : inner (wrapped), capture (server), clock (beatClock), stamps (20000)
    {
    }

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        const auto n = count.load (std::memory_order_relaxed);
        if (n < stamps.size())
        {
            stamps[n] = { capture.getCycleFrameTime(), clock.getSampleCount(), clock.getPositionUnits() };
            count.store (n + 1, std::memory_order_release);
        }
        inner.audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { inner.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { inner.audioDeviceStopped(); }

    /** Any thread: the notes written so far. */
    size_t size() const noexcept { return count.load (std::memory_order_acquire); }
    const Stamp& operator[] (size_t i) const noexcept { return stamps[i]; }

    /** The server's frame time at which the clock had counted the given number of samples, or -1
        when no block covered it. */
    std::int64_t frameTimeOfClockSample (std::int64_t clockSample, int blockSize) const
    {
        for (size_t i = 0; i < size(); ++i)
            if (clockSample >= stamps[i].clockSamples && clockSample < stamps[i].clockSamples + blockSize)
                return (std::int64_t) stamps[i].frameTime + (clockSample - stamps[i].clockSamples);
        return -1;
    }

private:
    juce::AudioIODeviceCallback& inner;
    const test_support::JackCapture& capture;
    const marlowfen_engine::BeatClock& clock;
    std::vector<Stamp> stamps;
    std::atomic<size_t> count { 0 };
};

} // namespace session_tests
