#pragma once

#include <functional>

namespace mapping
{

/** The timer and clock of a chip with time: a one-at-a-time countdown that calls back on the message
    thread, and a millisecond clock. Tests give a hand-driven one. */
class ChipTimer
{
public:
    virtual ~ChipTimer() = default;

    /** (Re)starts the countdown; it repeats until stopped or restarted. */
    virtual void start (int periodMs) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual double nowMs() const = 0;

    void setCallback (std::function<void()> function) { callback = std::move (function); }

protected:
    void expire()
    {
        if (callback)
            callback();
    }

private:
    std::function<void()> callback;
};

} // namespace mapping
