/*
 * Turns termination signals into ordinary quit requests. The handler writes one byte to a
 * process-wide pipe, the watcher thread reads it and posts the request, and the message thread
 * delivers it to the application. The pipe is shared, so only one object may exist at a time.
 */
#include "program/framework/QuitOnSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace program
{

namespace quit_on_signal
{
    /** [0] read by the watcher, [1] written by the handler; one pair for the process. */
    int pipeEnds[2] { -1, -1 };

    constexpr int signals[] { SIGTERM, SIGINT, SIGHUP };
    constexpr char quitByte = 'q', stopByte = 's';

    void handle (int)
    {
        // The signal may land between a failed call and the interrupted code's look at errno,
        // which write could change.
        const auto savedErrno = errno;
        [[maybe_unused]] const auto written = ::write (pipeEnds[1], &quitByte, 1);
        errno = savedErrno;
    }
} // namespace quit_on_signal

QuitOnSignal::QuitOnSignal()
{
    using namespace quit_on_signal;

    // Non-blocking at both ends: the handler can never hang on a full pipe, and the watcher's read
    // loop ends once the pipe is empty.
    if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    struct sigaction action {};
    action.sa_handler = handle;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (const auto s : signals)
        ::sigaction (s, &action, nullptr);

    thread = std::thread ([this] { watch(); });
}

QuitOnSignal::~QuitOnSignal()
{
    using namespace quit_on_signal;

    if (! thread.joinable())
        return;

    // The handlers go first, so none can write to a descriptor closed below.
    for (const auto s : signals)
        std::signal (s, SIG_DFL);

    [[maybe_unused]] const auto written = ::write (pipeEnds[1], &stopByte, 1);
    thread.join();
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitOnSignal::watch()
{
    juce::Thread::setCurrentThreadName ("QuitOnSignal");

    for (;;)
    {
        pollfd readable { quit_on_signal::pipeEnds[0], POLLIN, 0 };

        if (::poll (&readable, 1, -1) < 0 && errno != EINTR)
            return;

        char byte = 0;

        while (::read (quit_on_signal::pipeEnds[0], &byte, 1) == 1)
        {
            if (byte == quit_on_signal::stopByte)
                return;

            juce::MessageManager::callAsync ([]
            {
                // The application may be gone by the time this runs.
                if (auto* application = juce::JUCEApplicationBase::getInstance())
                    application->systemRequestedQuit();
            });
        }
    }
}

} // namespace program
