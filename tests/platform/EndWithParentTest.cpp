// A helper process that must not outlive the process that started it (the web browser's page
// process) ends with it.
#include "platform/process/EndWithParent.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>

TEST (EndWithParent, AHelperEndsWhenTheProcessThatStartedItEnds)
{
    // held: its write end lives only in the helper once the others close theirs.
    // ready: the helper tells the test it has asked to end with its parent.
    // release: the test lets the helper's parent end, only once the helper is ready.
    int held[2] {}, ready[2] {}, release[2] {};
    ASSERT_EQ (::pipe (held), 0);
    ASSERT_EQ (::pipe (ready), 0);
    ASSERT_EQ (::pipe (release), 0);

    const auto parent = ::fork();
    ASSERT_GE (parent, 0);

    if (parent == 0)
    {
        // The helper's parent: starts the helper, then ends when the test releases it.
        ::close (held[0]);
        ::close (ready[0]);
        ::close (release[1]);

        if (::fork() == 0)
        {
            platform::endWithParent();
            const pid_t self = ::getpid();
            [[maybe_unused]] const auto told = ::write (ready[1], &self, sizeof (self));
            for (;;)
                ::pause(); // keeps the write end of `held` open until the kernel ends this process
        }

        char released = 0;
        [[maybe_unused]] const auto heard = ::read (release[0], &released, 1);
        ::_exit (0);
    }

    ::close (held[1]);
    ::close (ready[1]);
    ::close (release[0]);
    pid_t helper = 0;
    ASSERT_EQ (::read (ready[0], &helper, sizeof (helper)), (ssize_t) sizeof (helper));
    ::close (release[1]);
    ::waitpid (parent, nullptr, 0);

    // The pipe reads as ended once its last writer, the helper, is gone.
    pollfd watched { held[0], POLLIN, 0 };
    const auto ended = ::poll (&watched, 1, 60000) == 1;
    EXPECT_TRUE (ended) << "the helper outlived the process that started it";

    if (! ended)
        ::kill (helper, SIGKILL);

    ::close (held[0]);
    ::close (ready[0]);
}
