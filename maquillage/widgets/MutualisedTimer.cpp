/*
 * Shares one timer among many clients: a locked set holds them, the first add starts the ticking,
 * and each tick works from a copy of the set.
 */
#include "maquillage/widgets/MutualisedTimer.h"

#include <vector>

namespace maquillage
{
namespace
{
MutualisedTimer* instance = nullptr;
juce::CriticalSection instanceLock;
} // namespace

MutualisedTimer& MutualisedTimer::getInstance()
{
    const juce::ScopedLock guard (instanceLock);

    if (instance == nullptr)
        instance = new MutualisedTimer();

    return *instance;
}

MutualisedTimer::~MutualisedTimer()
{
    // Ticks end before the pointer is cleared; a later getInstance makes a new object.
    stopTimer();
    const juce::ScopedLock guard (instanceLock);
    instance = nullptr;
}

void MutualisedTimer::add (juce::Timer* client)
{
    {
        const juce::ScopedLock guard (lock);
        clients.insert (client);
    }

    if (! isTimerRunning())
        startTimer (intervalMs);
}

void MutualisedTimer::remove (juce::Timer* client)
{
    const juce::ScopedLock guard (lock);
    clients.erase (client);
}

bool MutualisedTimer::contains (juce::Timer* client) const
{
    const juce::ScopedLock guard (lock);
    return clients.count (client) > 0;
}

void MutualisedTimer::timerCallback()
{
    // The copy keeps the lock free while clients run, and lets them add or remove during a tick,
    // where a removal could otherwise invalidate the iterator in use.
    std::vector<juce::Timer*> ticking;

    {
        const juce::ScopedLock guard (lock);
        ticking.assign (clients.begin(), clients.end());
    }

    // A client that an earlier one's tick removed (or deleted) must not be called.
    for (auto* client : ticking)
        if (contains (client))
            client->timerCallback();
}

} // namespace maquillage
