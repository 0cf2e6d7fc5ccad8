#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace power
{

/** Tells the program when the computer is about to suspend and when it has resumed, from
    systemd-logind's PrepareForSleep signal on the system bus. Only signals sent by the owner of
    logind's bus name count. Without a bus the monitor does nothing. The callbacks run on the
    message thread; make, set up and destroy the monitor there. */
class PowerMonitor
{
public:
    using Callback = std::function<void()>;

    /** Listens on the system bus, or on the bus at that D-Bus address when one is given. */
    explicit PowerMonitor (const juce::String& busAddress = {});
    ~PowerMonitor();

    /** A callback may be empty. */
    void setSuspendCallback (Callback callback);
    void setResumeCallback (Callback callback);

    /** Whether the monitor is connected and listening. */
    bool isListening() const noexcept;
    /** How many of logind's signals the monitor has read and handed to the message thread. Any thread. */
    int getSignalsHeard() const noexcept;

private:
    class Listener;

    std::shared_ptr<struct PowerMonitorCallbacks> callbacks;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerMonitor)
};

} // namespace power
