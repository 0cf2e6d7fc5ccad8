// One running copy per user: the hand-over socket as second copies, stale sockets and hostile peers
// meet it.
#include "program/framework/SingleInstance.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace single_instance_test
{

using program::SingleInstance;

/** A private runtime folder of its own, and the words the listening copy received. */
class SingleInstanceFixture : public ::testing::Test
{
protected:
    SingleInstanceFixture() { ::chmod (folder.getFullPathName().toRawUTF8(), 0700); }
    ~SingleInstanceFixture() override { folder.deleteRecursively(); }

    SingleInstance::Receiver collect()
    {
        return [this] (const juce::StringArray& words) { received.add (words.joinIntoString ("|")); };
    }

    /** Sends raw bytes to the socket as a hostile peer would; answers whether it connected. */
    bool sendRaw (const void* bytes, size_t size) const
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = folder.getChildFile ("cw").getFullPathName();
        std::strcpy (address.sun_path, path.toRawUTF8());
        const bool connected = ::connect (fd, (const sockaddr*) &address, sizeof (address)) == 0;

        if (connected)
            for (size_t done = 0; done < size;)
            {
                const auto n = ::send (fd, (const char*) bytes + done, size - done, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                done += (size_t) n;
            }

        ::close (fd);
        return connected;
    }

    /** Waits for the next word list and answers it (empty when none came). */
    juce::String next()
    {
        const auto before = taken;
        test_support::runMessageLoopUntil ([&] { return received.size() > before; });
        return taken < received.size() ? received[taken++] : juce::String();
    }

    juce::File folder = test_support::createUniqueTempFolder ("calderwave-runtime-");
    juce::StringArray received;
    int taken = 0;
};

} // namespace single_instance_test

using namespace single_instance_test;

TEST_F (SingleInstanceFixture, ASecondCopyHandsItsWordsToTheFirstOverAPrivateSocket)
{
    SingleInstance first ("cw", folder);
    ASSERT_EQ (first.claim ({ "/usr/bin/cw" }, collect()), SingleInstance::Outcome::first);

    struct stat info {};
    ASSERT_EQ (::stat (first.getSocketFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISSOCK (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    for (const auto& words : { juce::StringArray { "/usr/bin/cw", "/home/me/my pack.zvkl" },
                               juce::StringArray { "/usr/bin/cw", juce::String::fromUTF8 ("/tmp/caf\xc3\xa9 \xf0\x9f\x8e\xb5.zip"), "" },
                               juce::StringArray { "/usr/bin/cw" } })
    {
        SingleInstance second ("cw", folder);
        EXPECT_EQ (second.claim (words, collect()), SingleInstance::Outcome::handedOver);
        EXPECT_EQ (next(), words.joinIntoString ("|"));
    }
}

TEST_F (SingleInstanceFixture, ASocketLeftByACrashedCopyIsReplaced)
{
    // A socket file nobody listens on, as a killed copy leaves it.
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, folder.getChildFile ("cw").getFullPathName().toRawUTF8());
        ASSERT_EQ (::bind (fd, (const sockaddr*) &address, sizeof (address)), 0);
        ::close (fd);
    }

    SingleInstance restarted ("cw", folder);
    ASSERT_EQ (restarted.claim ({ "a" }, collect()), SingleInstance::Outcome::first);
    SingleInstance second ("cw", folder);
    EXPECT_EQ (second.claim ({ "a", "b" }, collect()), SingleInstance::Outcome::handedOver);
    EXPECT_EQ (next(), "a|b");
}

TEST_F (SingleInstanceFixture, HostilePeersAreDroppedAndTheNextCopyIsStillHeard)
{
    SingleInstance first ("cw", folder);
    ASSERT_EQ (first.claim ({ "a" }, collect()), SingleInstance::Outcome::first);

    const juce::MemoryBlock huge (SingleInstance::maxMessageSize + 10, true);
    const char overlong[] = "a\0\xc0\xaf\0";
    const char unterminated[] = { 'a', 0, 'b' };
    const char surrogate[] = "a\0\xed\xa0\x80\0";

    EXPECT_TRUE (sendRaw (huge.getData(), huge.getSize()));
    EXPECT_TRUE (sendRaw (overlong, sizeof (overlong) - 1));
    EXPECT_TRUE (sendRaw (unterminated, sizeof (unterminated)));
    EXPECT_TRUE (sendRaw (surrogate, sizeof (surrogate) - 1));
    EXPECT_TRUE (sendRaw ("", 0));

    // Words arrive in order: the marker is the first thing heard, so nothing before it was taken.
    const char marker[] = "a\0marker\0";
    EXPECT_TRUE (sendRaw (marker, sizeof (marker) - 1));
    EXPECT_EQ (next(), "a|marker");
}

TEST_F (SingleInstanceFixture, APeerOfAnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    SingleInstance first ("cw", folder);
    ASSERT_EQ (first.claim ({ "a" }, collect()), SingleInstance::Outcome::first);

    // The socket is 0700: another user may not even connect, unless the folder lets them through;
    // open both up so that the peer check itself is tried.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);
    ::chmod (first.getSocketFile().getFullPathName().toRawUTF8(), 0777);

    const auto child = ::fork();

    if (child == 0)
    {
        if (::setgid (65534) != 0 || ::setuid (65534) != 0)
            ::_exit (2);

        const char words[] = "a\0intruder\0";
        ::_exit (sendRaw (words, sizeof (words) - 1) ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "the other user could not connect";

    const char marker[] = "a\0marker\0";
    EXPECT_TRUE (sendRaw (marker, sizeof (marker) - 1));
    EXPECT_EQ (next(), "a|marker");
}

TEST_F (SingleInstanceFixture, AFolderOthersMayEnterIsRefused)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    SingleInstance first ("cw", folder);
    EXPECT_EQ (first.claim ({ "a" }, collect()), SingleInstance::Outcome::failed);
}
