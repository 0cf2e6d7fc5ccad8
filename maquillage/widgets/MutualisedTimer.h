#pragma once

#include <juce_events/juce_events.h>

#include <set>

namespace maquillage
{

/** One message-thread timer that ticks every client timer together, every 50 ms, so that many
    widgets repaint in one go. A client may leave during a tick. Registering and leaving: any
    thread; ticks: the message thread. */
class MutualisedTimer : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    static MutualisedTimer& getInstance();

    /** Adds the client and starts ticking when not yet running. */
    void add (juce::Timer* client);
    void remove (juce::Timer* client);
    bool contains (juce::Timer* client) const;

    static constexpr int intervalMs = 50;

    ~MutualisedTimer() override;

private:
    MutualisedTimer() = default;
    void timerCallback() override;

    std::set<juce::Timer*> clients;
    juce::CriticalSection lock;
};

} // namespace maquillage
