#include "remote_media/SignInAttempt.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/StallMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace sign_in_attempt_test
{

using remote_media::SignInAttempt;

/** An attempt and what it handed on. */
struct Attempt
{
    Attempt()
        : attempt (std::make_unique<SignInAttempt> ("site/", [this] (const juce::String& c) { code = c; },
                                                    [this] (const juce::String& e) { error = e; }))
    {
    }

    int port() const { return juce::URL (attempt->getRedirectUri()).getPort(); }

    juce::String requestLine (const juce::String& query) const
    {
        return "GET /site/?" + query + "&state=" + attempt->getState() + " HTTP/1.1\r\n";
    }

    /** Sends the text as one request and returns the status line of the answer. */
    juce::String request (const juce::String& text) const
    {
        juce::StreamingSocket browser;

        if (! browser.connect ("127.0.0.1", port(), 5000))
            return "no connection";

        browser.write (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
        char answer[64] {};
        return browser.waitUntilReady (true, 20000) == 1 && browser.read (answer, sizeof (answer) - 1, false) > 0
                   ? juce::String (answer).upToFirstOccurrenceOf ("\r\n", false, false) : juce::String ("no answer");
    }

    bool isListening() const
    {
        juce::StreamingSocket probe;
        return probe.connect ("127.0.0.1", port(), 1000);
    }

    std::unique_ptr<SignInAttempt> attempt;
    juce::String code, error;
};

/** A local process that connects to the listener and sends a byte now and then, never a line. */
struct Trickler
{
    explicit Trickler (int port)
    {
        connected = socket.connect ("127.0.0.1", port, 5000);
        thread = std::thread ([this] {
            while (! stop && socket.write ("G", 1) == 1)
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
        });
    }

    ~Trickler()
    {
        stop = true;
        thread.join();
    }

    /** Whether the listener has answered or let go of the connection: something can be read. */
    bool wasLetGo() { return socket.waitUntilReady (true, 0) != 0; }

    juce::StreamingSocket socket;
    bool connected = false;
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** A local process that trickles on one connection after another: as soon as the listener lets one
    go, it connects again. */
struct Reconnector
{
    explicit Reconnector (int port)
    {
        thread = std::thread ([this, port] {
            while (! stop)
            {
                juce::StreamingSocket socket;

                if (socket.connect ("127.0.0.1", port, 1000))
                    ++connections;

                while (! stop && socket.write ("G", 1) == 1 && socket.waitUntilReady (true, 0) == 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        });
    }

    ~Reconnector()
    {
        stop = true;
        thread.join();
    }

    std::atomic<int> connections { 0 };
    std::atomic<bool> stop { false };
    std::thread thread;
};

TEST (SignInAttempt, ATricklingLocalClientHoldsTheRedirectNoLongerThanItsDeadline)
{
    Attempt a;
    ASSERT_TRUE (a.attempt->isListening());
    test_support::StallMeter meter (10);
    Trickler trickler (a.port());
    ASSERT_TRUE (trickler.connected);

    // The browser comes while the trickler holds its connection: answered once the trickler's
    // time is up, long before the browser gives up.
    juce::String status;
    std::thread browser ([&] { status = a.request (a.requestLine ("code=abc")); });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return a.code.isNotEmpty(); }, 20000));
    browser.join();

    EXPECT_EQ (status, "HTTP/1.1 200 OK");
    EXPECT_EQ (a.code, "abc");
    EXPECT_LT (meter.getLongestGapMs(), test_support::promptMs);
    EXPECT_FALSE (a.isListening()) << "a code came: the listener is closed";
}

TEST (SignInAttempt, TheRedirectIsAnsweredWhileLocalClientsTrickleAndReconnect)
{
    Attempt a;
    test_support::StallMeter meter (10);
    Reconnector reconnector (a.port());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reconnector.connections.load() > 0; }, 20000));
    std::vector<std::unique_ptr<Trickler>> tricklers;

    for (int i = 0; i < 4; ++i)
    {
        tricklers.push_back (std::make_unique<Trickler> (a.port()));
        ASSERT_TRUE (tricklers.back()->connected);
    }

    // Served side by side, the browser is answered while every trickler still holds its connection:
    // one at a time, it would wait for each of them to reach its deadline first. Its first request
    // (a page's icon) leaves the attempt waiting, so the tricklers are still there to be looked at.
    EXPECT_EQ (a.request ("GET /favicon.ico HTTP/1.1\r\n"), "HTTP/1.1 400 Bad Request");

    for (size_t i = 0; i < tricklers.size(); ++i)
        EXPECT_FALSE (tricklers[i]->wasLetGo()) << "trickler " << i << " was served before the browser";

    juce::String status;
    std::thread browser ([&] { status = a.request (a.requestLine ("code=abc")); });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return a.code.isNotEmpty(); }, 20000));
    browser.join();
    EXPECT_EQ (status, "HTTP/1.1 200 OK");
    EXPECT_EQ (a.code, "abc");
    EXPECT_LT (meter.getLongestGapMs(), test_support::promptMs);
    EXPECT_FALSE (a.isListening());
}

TEST (SignInAttempt, MoreClientsThanItServesAtOnceNeverShutTheBrowserOut)
{
    Attempt a;
    std::vector<std::unique_ptr<Trickler>> crowd;

    // Three times what is served at once: the oldest are let go to make room for newcomers.
    for (int i = 0; i < 24; ++i)
    {
        crowd.push_back (std::make_unique<Trickler> (a.port()));
        ASSERT_TRUE (crowd.back()->connected);
    }

    EXPECT_EQ (a.request (a.requestLine ("code=abc")), "HTTP/1.1 200 OK");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return a.code.isNotEmpty(); }, 20000));
    EXPECT_EQ (a.code, "abc");
}

TEST (SignInAttempt, CancellingOrDestroyingWithATricklerConnectedIsImmediateAndClosesTheListener)
{
    for (const bool destroy : { false, true })
    {
        SCOPED_TRACE (destroy ? "destroyed" : "cancelled");
        Attempt a;
        const auto port = a.port();
        Trickler trickler (port);
        ASSERT_TRUE (trickler.connected);
        // Let the trickler's connection be the one being served.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return trickler.socket.isConnected(); }, 20000));

        const auto before = juce::Time::getMillisecondCounterHiRes();
        destroy ? a.attempt.reset() : a.attempt->cancel();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, test_support::promptMs);

        juce::StreamingSocket probe;
        EXPECT_FALSE (probe.connect ("127.0.0.1", port, 1000));
        EXPECT_TRUE (a.code.isEmpty());
    }
}

TEST (SignInAttempt, TheSitesErrorEndsTheAttemptAndIsHandedOn)
{
    Attempt a;
    EXPECT_EQ (a.request (a.requestLine ("error=access_denied&error_description=Nobody%20agreed")), "HTTP/1.1 400 Bad Request");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return a.error.isNotEmpty(); }, 20000));
    EXPECT_EQ (a.error, "Nobody agreed");
    EXPECT_TRUE (a.code.isEmpty());
    EXPECT_FALSE (a.attempt->isPending());
    EXPECT_FALSE (a.isListening());

    // Without words, the site's code; a forged state is no error of this attempt.
    Attempt plain;
    plain.request (plain.requestLine ("error=server_error"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return plain.error.isNotEmpty(); }, 20000));
    EXPECT_EQ (plain.error, "server_error");

    Attempt forged;
    EXPECT_EQ (forged.request ("GET /site/?error=x&state=forged HTTP/1.1\r\n"), "HTTP/1.1 400 Bad Request");
    test_support::runPostedMessages();
    EXPECT_TRUE (forged.error.isEmpty());
    EXPECT_TRUE (forged.attempt->isPending());
}

} // namespace sign_in_attempt_test
