#include "tests/support/PrivateBusDaemon.h"

#include "tests/support/MessageLoop.h"

namespace test_support
{

PrivateBusDaemon::PrivateBusDaemon()
    : folder (juce::File::createTempFile ("bus"))
{
    folder.createDirectory();
    const auto socket = folder.getChildFile ("socket");
    address = "unix:path=" + socket.getFullPathName();

    running = daemon.start (juce::StringArray { "dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address }, 0)
              && runMessageLoopUntil ([&socket] { return socket.exists(); }, 20000);
}

PrivateBusDaemon::~PrivateBusDaemon()
{
    daemon.kill();
    folder.deleteRecursively();
}

} // namespace test_support
