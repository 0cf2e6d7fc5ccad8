/*
 * Counts audio time per entry in process and raises one shared flag when a period ends; the timer
 * callback takes the flag and notifies the owner, at most once per tick however many entries
 * fired.
 */
#include "fx/fx/AsyncTweakPoller.h"

#include "fx/fx/Tweakable.h"

#include <cmath>

namespace fx
{

namespace async_tweak_poller
{
constexpr int checkIntervalMs = 15;
} // namespace async_tweak_poller

AsyncTweakPoller::AsyncTweakPoller (Tweakable& tweakable) : owner (tweakable)
{
    startTimer (async_tweak_poller::checkIntervalMs);
}

AsyncTweakPoller::~AsyncTweakPoller()
{
    stopTimer();
}

void AsyncTweakPoller::addPolledTweak (int index, double periodMs)
{
    // A period of 0 would make process divide by zero, so such entries are dropped silently.
    if (periodMs > 0.0 && std::isfinite (periodMs))
        entries.push_back ({ index, periodMs });
}

void AsyncTweakPoller::prepare (const audio::PrepareSettings& settings)
{
    for (auto& entry : entries)
        entry.elapsedMs = 0.0;
    sampleRate.store (juce::jmax (0.0, settings.sampleRate));
}

void AsyncTweakPoller::release()
{
    sampleRate.store (0.0);
}

void AsyncTweakPoller::process (audio::ProcessBuffer<float>& buffer)
{
    const auto rate = sampleRate.load (std::memory_order_relaxed);
    if (rate <= 0.0)
        return;
    const auto blockMs = buffer.getNumSamples() / (rate / 1000.0);
    for (auto& entry : entries)
    {
        // Fires on the block that passes the next multiple of the period.
        const auto old = entry.elapsedMs;
        entry.elapsedMs = old + blockMs;
        // With a period of 50 ms, going from 45 to 56 ms lifts the quotient's floor from 0 to 1
        // and fires; a block spanning several periods still fires once.
        if (std::floor (entry.elapsedMs / entry.periodMs) > std::floor (old / entry.periodMs))
            pending.store (true, std::memory_order_release);
    }
}

void AsyncTweakPoller::timerCallback()
{
    if (pending.exchange (false, std::memory_order_acquire))
        owner.notifyChanged();
}

} // namespace fx
