#pragma once

// Linux's parent-death signal, for helper processes that must not outlive the process that
// started them.
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform
{

/** Asks the kernel to end this process as soon as the one that started it ends. The toolkit's
    web browser runs its page in a copy of the program that waits on a pipe to its parent; when the
    parent crashed or ended without closing it, that copy spun on the closed pipe for ever, holding
    a core (and, under a test runner, the test's output open). Call it first thing in such a copy. */
inline void endWithParent() noexcept
{
    const auto parent = ::getppid();
    ::prctl (PR_SET_PDEATHSIG, SIGKILL);

    // The parent may have ended before the request took effect.
    if (::getppid() != parent)
        ::_exit (0);
}

} // namespace platform
