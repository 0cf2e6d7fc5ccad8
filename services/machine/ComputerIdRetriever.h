#pragma once

#include <juce_core/juce_core.h>

namespace machine
{

/** Computes the computer identifier once, on a thread of its own ("ComputerIdRetriever"), so no
    caller waits for it at start-up; and owns the one-thread job pool on which volumes are ejected.
    Message thread. */
class ComputerIdRetriever : public juce::Thread
{
public:
    /** Does nothing when started already. With retrieve, starts the computation; without, switches
        the identifier off. Then makes the eject pool. */
    static void start (bool retrieve);

    /** Waits for the computation to end, deletes the storage monitor if there is one, and deletes
        the eject pool after its running eject returned. */
    static void shutdown();

    /** Null unless started. */
    static juce::ThreadPool* getEjectPool();

private:
    ComputerIdRetriever();
    void run() override;
};

} // namespace machine
