#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <set>

namespace maquillage
{

/** The skin's timeouts from setTimeout to their run, and those of them cleared. A timeout that fell
    due can already wait in the script queue when the script that set it clears it (the clearing is
    carried to the message thread, the due timeout to the script queue): the queue asks here before
    it runs one. Any thread. */
class TimeoutLedger
{
public:
    /** A timeout was set. */
    void started (juce::int64 id);
    /** clearTimeout: a timeout set and not yet run is cleared. */
    void clear (juce::int64 id);
    /** A timeout that will never reach the queue (cancelled while it waited, or its skin gone). */
    void forget (juce::int64 id);
    /** As the queue is about to run the timeout: whether it may, i.e. was not cleared. It is
        forgotten either way. */
    bool takeForRun (juce::int64 id);
    void forgetAll();

private:
    std::mutex lock;
    std::set<juce::int64> waiting, cleared;
};

} // namespace maquillage
