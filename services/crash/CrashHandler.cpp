#include "services/crash/CrashHandler.h"

#include <csignal>
#include <cstdlib>

namespace crash
{

namespace crash_handler
{

constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

void runChain (int signalNumber)
{
    for (CrashHandler* handler = &DefaultHandler::get(); handler != nullptr; handler = handler->getNext())
        handler->handle (signalNumber);

    // SA_RESETHAND put the default action back: raising again ends the process as the signal would
    // have. A fault in the code re-executes and ends it the same way when the handler returns.
    raise (signalNumber);
}

} // namespace crash_handler

void CrashHandler::append (CrashHandler* handler) noexcept
{
    CrashHandler* last = this;

    while (last->next != nullptr)
        last = last->next;

    last->next = handler;
}

DefaultHandler& DefaultHandler::get() noexcept
{
    static DefaultHandler handler;
    return handler;
}

void installUnhandledExceptionFilter()
{
    static bool installed = false;

    if (installed)
        return;

    installed = true;
    DefaultHandler::get();

    stack_t alternateStack {};
    alternateStack.ss_size = (size_t) 64 * 1024;
    alternateStack.ss_sp = std::malloc (alternateStack.ss_size);   // kept for the life of the process
    sigaltstack (&alternateStack, nullptr);

    struct sigaction action {};
    action.sa_handler = crash_handler::runChain;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset (&action.sa_mask);

    for (int signalNumber : crash_handler::fatalSignals)
        sigaction (signalNumber, &action, nullptr);
}

} // namespace crash
