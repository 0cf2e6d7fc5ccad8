// Test entry point: JUCE's GUI layer is initialised on this thread, which becomes the message thread.
#include <gmock/gmock.h>
#include <juce_events/juce_events.h>

#include "platform/process/EndWithParent.h"
#include "tests/support/ThreadStartCheck.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <string>
#include <unistd.h>

namespace juce
{
// The toolkit's web browser runs its page in a copy of this program started with this flag.
int juce_gtkWebkitMain (int argc, const char* argv[]);
} // namespace juce

namespace
{
/** Gives this process (and what it starts) a /dev/shm of its own, where it may (as root, before
    any thread starts). JACK names a client's notification socket there by the client's name
    alone, not its server's: two tests each with a private server and a client of the same name
    ("Calderwave") would take over each other's sockets and be turned away. Elsewhere the tests
    share /dev/shm as before. */
void isolateSharedMemory()
{
    if (::geteuid() != 0 || ::unshare (CLONE_NEWNS) != 0)
        return;
    if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        ::mount ("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777");
}

/** Under CTest's resources, the X display this test was given: one for each test running at
    once, so that tests side by side never share a pointer, a keyboard focus or a window stack. */
void useGivenDisplay()
{
    const char* given = std::getenv ("CTEST_RESOURCE_GROUP_0_DISPLAY");   // "id:101,slots:1"
    if (given == nullptr || std::strncmp (given, "id:", 3) != 0)
        return;
    const std::string id (given + 3, std::strcspn (given + 3, ","));
    ::setenv ("DISPLAY", (":" + id).c_str(), 1);
}
} // namespace

int main (int argc, char** argv)
{
    // A web browser widget's page process: nothing of the tests runs in it.
    if (argc > 1 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0)
    {
        platform::endWithParent();
        return juce::juce_gtkWebkitMain (argc, const_cast<const char**> (argv));
    }

    isolateSharedMemory();
    useGivenDisplay();

    // Without an application instance JUCE leaves X errors to Xlib's defaults, so a bare Xvfb
    // (no window manager) cannot end the process through JUCE's own error handler.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    // A peer that hangs up (a local server, a child process, the display) shows as a failed
    // write the test reports, not as a process killed by SIGPIPE.
    std::signal (SIGPIPE, SIG_IGN);

    testing::InitGoogleMock (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    test_support::installThreadStartCheck (argv[0]);
    return RUN_ALL_TESTS();
}
