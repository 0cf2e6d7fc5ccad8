#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace marlowfen_engine
{

/** Carries a tempo found on any thread (Link's, the analysis's hand-over) to the message thread,
    where the target applies it as the master tempo. Only the latest tempo counts: tempi posted
    faster than the message thread takes them replace each other. Built and destroyed on the
    message thread; nothing reaches the target after destruction. */
class TempoHandOver : private juce::AsyncUpdater
{
public:
    TempoHandOver() = default;
    ~TempoHandOver() override;

    /** Message thread; an empty target drops what is posted. */
    void setTarget (std::function<void (double bpm)> target);
    /** Any thread. */
    void post (double bpm);

private:
    std::function<void (double)> target;
    std::atomic<double> latest { 0.0 };

    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE (TempoHandOver)
};

} // namespace marlowfen_engine
