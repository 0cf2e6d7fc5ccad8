#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace vice
{

class RefreshManager;

/** Something redrawn in the refresh manager's cycles: it asks for a refresh (RefreshManager::requestRefresh)
    and is refreshed at most once per cycle, on the message thread. Registers itself with the manager on
    construction and leaves it on destruction; both may happen on any thread. */
class Refreshable
{
public:
    explicit Refreshable (const juce::String& name = {});
    virtual ~Refreshable();

    /** Called on the message thread with the refresh time (ms since the first cycle).
        By default repaints the object when it is also a showing juce::Component. */
    virtual void refresh (double refreshTime);

    /** A continuous refreshable stays pending after each refresh; setting it also asks for one. */
    void setContinuous (bool shouldBeContinuous);
    bool isContinuous() const noexcept { return continuous; }

    const juce::String& getName() const noexcept { return name; }

private:
    friend class RefreshManager;

    std::atomic<bool> pending { false }; // set from any thread, read and cleared in the cycle
    std::atomic<bool> continuous { false };
    double lastRefreshTime = -1.0; // below the first cycle's time of 0, which refreshes what is pending
    const juce::String name;

    JUCE_LEAK_DETECTOR (Refreshable)
};

} // namespace vice
