/*
 * Checks where web links go: a link in the embedded page must be handed outside, and just http and
 * https addresses may reach the desktop's browser. The first test runs a small server on its own
 * thread, and the browser loads a page from it while the test runs the message loop. The second
 * puts a fake xdg-open on PATH and reads its log. Both wait on a condition with a time limit,
 * because the work happens in other threads or processes.
 */
#include "base/vice/FileUtilities.h"
#include "maquillage/widgets/StylableWebBrowserComponent.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

#include <mutex>

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

/** A web server on 127.0.0.1 that answers every request with one page and notes the paths asked
    for. The page sends the browser to another address of the server once it has loaded, as a
    clicked link does. */
class PageServer : private juce::Thread
{
public:
    PageServer() : juce::Thread ("page server")
    {
        // Port 0 lets the system pick a free port, which address() then reads back from the
        // socket. Listening starts before the thread, so the thread finds the socket ready.
        listening = socket.createListener (0, "127.0.0.1");
        startThread();
    }

    ~PageServer() override
    {
        // The order matters: the exit flag is set first, then closing the socket wakes the thread
        // from its wait for a connection, and the loop sees the flag and ends. stopThread then
        // waits up to five seconds for that.
        signalThreadShouldExit();
        socket.close();
        stopThread (5000);
    }

    juce::String address (const juce::String& path) const { return "http://127.0.0.1:" + juce::String (socket.getBoundPort()) + path; }

    juce::StringArray getPaths() const
    {
        // The server thread adds paths while the test reads them, so the caller gets a copy made
        // under the lock.
        const std::scoped_lock guard (lock);
        return paths;
    }

    bool listening = false;

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            // Gives null when the socket is closed or the wait fails, and the loop then looks at
            // the exit flag again.
            std::unique_ptr<juce::StreamingSocket> client (socket.waitForNextConnection());

            if (client != nullptr)
                answer (*client);
        }
    }

    void answer (juce::StreamingSocket& client)
    {
        // Filled with zeros and read with one byte held back, so the text always ends in a zero
        // for the string made from it below.
        char request[2048] = {};

        // A result of 1 means there is data to read. A connection that sends nothing for ten
        // seconds, or fails, is dropped so that the next one can be served.
        if (client.waitUntilReady (true, 10000) != 1)
            return;

        // The last argument false takes what has arrived. With true the call would wait for all
        // 2047 bytes, which a short request does not fill.
        const auto read = client.read (request, (int) sizeof (request) - 1, false);

        if (read <= 0)
            return;

        // The test's own page: plain ASCII request lines.
        const auto path = juce::String (juce::CharPointer_ASCII (request)).fromFirstOccurrenceOf ("GET ", false, false).upToFirstOccurrenceOf (" ", false, false);

        {
            // Held just while the path is added, so that a slow client cannot block getPaths.
            const std::scoped_lock guard (lock);
            paths.add (path);
        }

        const auto body = "<html><body style='background:#2040a0'><a id='out' href='" + address ("/elsewhere.html")
                          + "'>elsewhere</a><script>setTimeout (function () { document.getElementById ('out').click(); }, 200);"
                            "</script></body></html>";
        // Content-Length counts bytes and length() counts characters. The two agree because the
        // page is plain ASCII.
        const auto reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " + juce::String (body.length())
                           + "\r\n\r\n" + body;
        client.write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
    }

    juce::StreamingSocket socket;
    mutable std::mutex lock;
    juce::StringArray paths;
};

using WebBrowser = DisplayWidgetFixture;

TEST_F (WebBrowser, LoadsItsPageFromALocalServerAndSendsLinksOutside)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the page process runs the desktop's uninstrumented web engine, whose threads ThreadSanitizer stops on";
#endif
    PageServer server;
    ASSERT_TRUE (server.listening);
    load ("<page width='320' height='200' xPositionning='left' yPositionning='top'/>",
          "<webbrowser id='web' class='page'><param name='url' value='" + server.address ("/index.html") + "'/></webbrowser>");
    auto* web = widget<StylableWebBrowserComponent> ("web");
    ASSERT_NE (web, nullptr);
    EXPECT_EQ (web->getUrl(), server.address ("/index.html"));

    juce::StringArray openedOutside;
    // Set before the waits below, so it can take the link that the page clicks 200 ms after its
    // script runs.
    web->openExternally = [&] (const juce::String& link)
    {
        openedOutside.add (link);
        return true;
    };

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server.getPaths().contains ("/index.html"); }, 30000))
        << "the page was asked for";
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return openedOutside.contains (server.address ("/elsewhere.html")); }, 30000))
        << "the link left the page: " << openedOutside.joinIntoString (" ");
    // This means something just because the link has already been reported outside by now;
    // earlier, the click might not have happened yet.
    EXPECT_FALSE (server.getPaths().contains ("/elsewhere.html")) << "the embedded page did not follow the link";
    EXPECT_EQ (web->getUrl(), server.address ("/index.html"));
}

TEST (WebLinks, OnlyHttpAndHttpsReachTheDesktopsBrowser)
{
    // A fake xdg-open first on PATH logs its arguments, one to a line.
    const auto root = test_support::createUniqueTempFolder ("web-links");
    const auto log = root.getChildFile ("xdg-open.log");
    const auto script = root.getChildFile ("xdg-open");
    // Each argument is echoed on a line of its own, so a link split into two arguments would add a
    // line to the log.
    script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log.getFullPathName() + "'; done\n", false, false, "\n");
    script.setExecutePermission (true);
    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (root.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    // The scheme is accepted in capitals too. A space or line break in the address, even a leading
    // space, is refused and not trimmed, and so is an empty text.
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        { "https://127.0.0.1/a?b=c;d", true },
        { "HTTP://127.0.0.1/x", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://127.0.0.1/", false },
        { "https://127.0.0.1/a b", false },
        { "https://127.0.0.1/\n--help", false },
        { " https://127.0.0.1/", false },
        { "", false },
    };

    // EXPECT and not ASSERT, so that a failed case still reaches the line that puts PATH back.
    for (const auto& c : cases)
        EXPECT_EQ (vice::openWebLink (c.url), c.opens) << c.url;

    ::setenv ("PATH", savedPath.toRawUTF8(), 1);

    // The opened links, whole, each one argument: wait for both lines, written by detached processes.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return juce::StringArray::fromLines (log.loadFileAsString().trim()).size() == 2; }, 60000));
    auto lines = juce::StringArray::fromLines (log.loadFileAsString().trim());
    // The two processes may write in either order. A sort that heeds case puts the capital H
    // before the small h, which is the order expected below.
    lines.sort (false);
    EXPECT_EQ (lines, juce::StringArray ({ "HTTP://127.0.0.1/x", "https://127.0.0.1/a?b=c;d" }));
    root.deleteRecursively();
}

} // namespace
