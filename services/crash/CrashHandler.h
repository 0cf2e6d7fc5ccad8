#pragma once

namespace crash
{

/** One link of the chain of handlers run when the process receives a fatal signal. Handlers run
    inside the signal handler: they may only make async-signal-safe calls (no allocation, no locks,
    no stdio). */
class CrashHandler
{
public:
    virtual ~CrashHandler() = default;

    /** True lets the signal go on. The answer is only advisory: after the chain the signal's
        default action always ends the process, since nothing can go on safely after a crash. */
    virtual bool handle (int signalNumber) = 0;

    /** Links the handler after the last link of the chain that starts here. Not owned. */
    void append (CrashHandler* handler) noexcept;

    CrashHandler* getNext() const noexcept { return next; }

private:
    CrashHandler* next = nullptr;
};

/** Head of the chain: lets the signal go on. */
class DefaultHandler : public CrashHandler
{
public:
    bool handle (int) override { return true; }

    /** The process's one default handler. */
    static DefaultHandler& get() noexcept;
};

/** Runs the chain from the default handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on a
    stack of its own (so a stack overflow is reported too). After the chain the signal's default
    action ends the process: there is no going on after a crash. Message thread, at start-up. */
void installUnhandledExceptionFilter();

} // namespace crash
