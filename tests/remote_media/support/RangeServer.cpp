/*
 * Runs lighttpd over HTTPS on a temporary document folder. The constructor picks a free port,
 * writes a configuration for it, starts the process and polls until a connection succeeds; if the
 * process ends early, it tries again with another port. Tests check isRunning() before they rely
 * on the server, since a failed start leaves it false without an exception.
 */
#include "tests/remote_media/support/RangeServer.h"

#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/TempFolder.h"

namespace remote_media_test
{

namespace range_server
{

/** A port that was free a moment ago: lighttpd takes a fixed one. */
int freePort()
{
    juce::StreamingSocket probe;
    // Port 0 lets the system choose. The probe closes on return, so another process can take the
    // port before lighttpd binds it, which is why the caller makes up to three attempts.
    probe.createListener (0, "127.0.0.1");
    return probe.getBoundPort();
}

bool answers (int port)
{
    juce::StreamingSocket socket;
    return socket.connect ("127.0.0.1", port, 200);
}

} // namespace range_server

RangeServer::RangeServer() : root (test_support::createUniqueTempFolder ("remote-media-range"))
{
    auto& certificates = TestCertificates::get();
    auto documents = root.getChildFile ("www");
    documents.createDirectory();

    for (int attempt = 0; attempt < 3 && ! running; ++attempt)
    {
        port = range_server::freePort();
        auto config = root.getChildFile ("lighttpd.conf");
        config.replaceWithText ("server.modules = ( \"mod_openssl\" )\n"
                                "server.document-root = \"" + documents.getFullPathName() + "\"\n"
                                "server.bind = \"127.0.0.1\"\n"
                                "server.port = " + juce::String (port) + "\n"
                                "server.errorlog = \"" + root.getChildFile ("error.log").getFullPathName() + "\"\n"
                                "ssl.engine = \"enable\"\n"
                                "ssl.pemfile = \"" + certificates.certificate.getFullPathName() + "\"\n"
                                "ssl.privkey = \"" + certificates.key.getFullPathName() + "\"\n"
                                "mimetype.assign = ( \"\" => \"application/octet-stream\" )\n");

        // The -D option keeps lighttpd in the foreground, so isRunning() and kill() act on the
        // server itself. If it cannot be started at all, another port would not help.
        if (! process.start (juce::StringArray { "/usr/sbin/lighttpd", "-D", "-f", config.getFullPathName() }, 0))
            return;

        // Up to 100 tries with 50 ms between them give the server about five seconds, plus the
        // time spent connecting.
        for (int wait = 0; wait < 100 && ! running && process.isRunning(); ++wait)
        {
            running = range_server::answers (port);

            if (! running)
                juce::Thread::sleep (50);
        }
    }
}

RangeServer::~RangeServer()
{
    // The process must be gone before its configuration, log and documents are deleted.
    process.kill();
    process.waitForProcessToFinish (10000);
    root.deleteRecursively();
}

void RangeServer::serve (const juce::String& name, const juce::MemoryBlock& content) const
{
    root.getChildFile ("www").getChildFile (name).replaceWithData (content.getData(), content.getSize());
}

juce::URL RangeServer::url (const juce::String& path) const
{
    return juce::URL ("https://127.0.0.1:" + juce::String (port) + path);
}

} // namespace remote_media_test
