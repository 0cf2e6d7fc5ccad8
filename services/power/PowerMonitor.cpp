/*
 * Hears logind's PrepareForSleep signal over D-Bus and runs the owner's suspend or resume callback
 * on the message thread. The Listener connects in its constructor and then reads the bus on its
 * own thread, where handleSignal is called from within sd_bus_process. The callbacks live in a
 * shared struct, held by the Listener and by each posted call, so a call still queued never
 * touches freed memory.
 */
#include "services/power/PowerMonitor.h"

#include <systemd/sd-bus.h>

#include <atomic>

namespace power
{

/** What the monitor's owner set, read on the message thread only. */
struct PowerMonitorCallbacks
{
    PowerMonitor::Callback suspend, resume;
    // Cleared by the monitor's destructor; calls still queued then do nothing.
    bool alive = true;
};

/** The bus connection and the thread that reads it. */
class PowerMonitor::Listener : public juce::Thread
{
public:
    Listener (const juce::String& busAddress, std::shared_ptr<PowerMonitorCallbacks> c)
        : juce::Thread ("PowerMonitor"), callbacks (std::move (c))
    {
        // Without a connection and a match no thread runs, and isListening stays false.
        if (connect (busAddress))
            startThread();
    }

    ~Listener() override
    {
        // The thread must have ended before the slot and the bus are released, since it uses both
        // without a lock.
        signalThreadShouldExit();
        waitForThreadToExit (-1);   // its waits on the bus last at most 100 ms
        sd_bus_slot_unref (slot);
        sd_bus_flush_close_unref (bus);
    }

    bool isListening() const noexcept { return slot != nullptr; }
    int getSignalsHeard() const noexcept { return signalsHeard.load(); }

private:
    bool connect (const juce::String& busAddress)
    {
        const bool opened = busAddress.isEmpty() ? sd_bus_open_system (&bus) >= 0 : openAt (busAddress);

        if (! opened)
            return false;

        // Matching on the well-known name makes the bus deliver only what its owner sends.
        return sd_bus_match_signal (bus, &slot, "org.freedesktop.login1", "/org/freedesktop/login1",
                                    "org.freedesktop.login1.Manager", "PrepareForSleep", handleSignal, this) >= 0;
    }

    bool openAt (const juce::String& address)
    {
        // Address and client mode have to be set before the start; client mode makes the
        // connection register with the bus daemon.
        return sd_bus_new (&bus) >= 0
            && sd_bus_set_address (bus, address.toRawUTF8()) >= 0
            && sd_bus_set_bus_client (bus, 1) >= 0
            && sd_bus_start (bus) >= 0;
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            const int processed = sd_bus_process (bus, nullptr);

            if (processed < 0)
                return;

            // Waits only when nothing was left to process, at most 100000 microseconds, so an exit
            // request is noticed soon. After a processed message the loop goes straight round
            // again.
            if (processed == 0)
                sd_bus_wait (bus, 100 * 1000);
        }
    }

    static int handleSignal (sd_bus_message* message, void* userData, sd_bus_error*)
    {
        // sd-bus stores a "b" value in an int, so a bool here would be overrun.
        int goingToSleep = 0;

        if (sd_bus_message_read (message, "b", &goingToSleep) < 0)
            return 0;

        auto& listener = *static_cast<Listener*> (userData);
        // The posted call holds this copy rather than the Listener, which may be gone by the time
        // it runs.
        auto target = listener.callbacks;

        juce::MessageManager::callAsync ([target, goingToSleep]
        {
            // True announces the coming sleep, false the return from it. The callback is picked
            // when the call runs, so one set in the meantime is used.
            const auto& callback = goingToSleep != 0 ? target->suspend : target->resume;

            if (target->alive && callback)
                callback();
        });

        ++listener.signalsHeard;
        return 0;
    }

    std::shared_ptr<PowerMonitorCallbacks> callbacks;
    std::atomic<int> signalsHeard { 0 };
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
};

PowerMonitor::PowerMonitor (const juce::String& busAddress)
    : callbacks (std::make_shared<PowerMonitorCallbacks>()),
      listener (std::make_unique<Listener> (busAddress, callbacks))
{
}

PowerMonitor::~PowerMonitor()
{
    // Ending the thread first means no new calls are posted; clearing the flag then silences those
    // still queued.
    listener.reset();
    callbacks->alive = false;
}

void PowerMonitor::setSuspendCallback (Callback callback) { callbacks->suspend = std::move (callback); }
void PowerMonitor::setResumeCallback (Callback callback)  { callbacks->resume = std::move (callback); }

bool PowerMonitor::isListening() const noexcept { return listener->isListening(); }
int PowerMonitor::getSignalsHeard() const noexcept { return listener->getSignalsHeard(); }

} // namespace power
