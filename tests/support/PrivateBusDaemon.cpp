/*
 * Starts dbus-daemon on a socket in a fresh folder and runs the message loop until a trial
 * connection succeeds. The object counts as running only if both steps worked.
 */
#include "tests/support/PrivateBusDaemon.h"

#include "tests/support/MessageLoop.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace test_support
{

namespace private_bus_daemon
{
/** The socket file appears when the daemon binds it, a moment before it listens: only a
    connection shows that it is ready. */
bool acceptsConnections (const juce::File& socketFile)
{
    sockaddr_un where {};
    where.sun_family = AF_UNIX;
    const auto path = socketFile.getFullPathName().toStdString();

    // The terminating zero must fit too: with Linux's 108-byte sun_path, 107 characters pass and
    // 108 are refused.
    if (path.size() >= sizeof (where.sun_path))
        return false;

    std::memcpy (where.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);

    if (fd < 0)
        return false;

    const bool connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where)) == 0;
    ::close (fd);
    return connected;
}
} // namespace private_bus_daemon

PrivateBusDaemon::PrivateBusDaemon()
    : folder (juce::File::createTempFile ("bus"))
{
    folder.createDirectory();
    const auto socket = folder.getChildFile ("socket");
    address = "unix:path=" + socket.getFullPathName();

    // With --nofork the daemon stays the child process itself, so kill() reaches it. Flags of 0
    // ask for no output pipe that would need reading.
    running = daemon.start (juce::StringArray { "dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address }, 0)
              && runMessageLoopUntil ([&socket] { return private_bus_daemon::acceptsConnections (socket); }, 20000);
}

PrivateBusDaemon::~PrivateBusDaemon()
{
    daemon.kill();
    folder.deleteRecursively();
}

} // namespace test_support
