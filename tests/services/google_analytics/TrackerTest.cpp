/*
 * Runs the analytics tracker against a small collector on this machine and reads back the request
 * lines that arrive. Track calls only queue hits; a flush hands them to a sender that works in the
 * background, so tests wait for it before they look at received(). Further tests cover which
 * endpoints are accepted, the dummy tracker that takes over when they are not, and the stored
 * client id.
 */
#include "services/google_analytics/ClientId.h"
#include "services/google_analytics/DummyTracker.h"
#include "services/google_analytics/Tracker.h"
#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/AnalyticsCollector.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace tracker_test
{

using google_analytics::Tracker;
using google_analytics::TrackerBase;

// Gives each test its own collector, so counts start at zero. It must run before config() is
// called, which copies its endpoint. Trackers are locals of the test body and are gone before
// TearDown closes the server.
struct LocalServer : testing::Test
{
    void SetUp() override
    {
        collector = std::make_unique<test_support::AnalyticsCollector>();
        ASSERT_TRUE (collector->isRunning());
        endpoint = collector->getEndpoint();
    }

    void TearDown() override { collector.reset(); }

    TrackerBase::Config config (bool allowed = true) const
    {
        TrackerBase::Config c;
        c.trackingId = "UA-1";
        c.clientId = "1f0e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
        c.endpoint = endpoint;
        // With 0 the tests decide when queued hits leave, which lets them check that nothing was
        // sent before a flush.
        c.flushIntervalMs = 0;
        c.sendingAllowed = allowed;
        // No bus exists at this path, so the tests do not depend on the power events of the
        // machine they run on.
        c.powerBusAddress = "unix:path=/nonexistent/calderwave-test-bus";
        return c;
    }

    juce::StringArray received() const { return collector->received(); }

    static juce::StringPairArray parametersOf (const juce::String& line)
    {
        return test_support::AnalyticsCollector::parametersOf (line);
    }

    // Joins the keys in the order they arrived, so a comparison checks their order as well as
    // their presence.
    static juce::String keysOf (const juce::String& line)
    {
        return parametersOf (line).getAllKeys().joinIntoString (",");
    }

    // Waits up to 20 seconds. A failed ASSERT here leaves only this helper, and the calling test
    // goes on with its own checks.
    void flushAndWait (Tracker& tracker)
    {
        tracker.flushNow();
        ASSERT_TRUE (tracker.waitForFlush (20000));
    }

    std::unique_ptr<test_support::AnalyticsCollector> collector;
    juce::String endpoint;
};

TEST_F (LocalServer, HitsAreBatchedAndSentInOrderWithTheirParameters)
{
    Tracker tracker (config());
    tracker.setAppName ("Calderwave");
    tracker.setAppVersion ("1.4.7");
    tracker.setScreenResolution ("1920x1080");   // the same with and without a display
    tracker.setCustomDimension (1, "first");
    // Setting the same index again replaces the value, so cd1 appears once and holds "second".
    tracker.setCustomDimension (1, "second");
    tracker.setCustomMetric (2, "5");

    tracker.startSession();
    // An empty label and a value of 0 are left out, so this hit has only ec and ea. The next one
    // has both, and its final false adds ni.
    tracker.trackEvent ("Recording", "Start", "", 0, true);
    tracker.trackEvent ("Recording", "Stop", "Mix", 42, false);
    // Empty page fields are still sent as dh, dp and dt, unlike the empty label of an event.
    tracker.trackPageview ("", "", "");
    tracker.trackScreenview ("Preferences://Audio", "", "");
    tracker.trackException ("", false);
    tracker.trackTiming ("Load", "Skin", "", 1234);
    tracker.endSession();
    EXPECT_TRUE (received().isEmpty());   // nothing leaves before a flush

    flushAndWait (tracker);
    const auto lines = received();
    // Six tracked hits between the start and the end of the session make eight.
    ASSERT_EQ (lines.size(), 8);

    // These keys lead each checked hit in this order. The hit's own keys follow, and z and qt come
    // last.
    const auto common = juce::String ("v,tid,cid,t,an,av,sr,ul,ua,cd1,cm2");
    EXPECT_EQ (keysOf (lines[0]), common + ",sc,z,qt");
    EXPECT_EQ (keysOf (lines[1]), common + ",ec,ea,z,qt");
    EXPECT_EQ (keysOf (lines[2]), common + ",ec,ea,el,ev,ni,z,qt");
    EXPECT_EQ (keysOf (lines[3]), common + ",dh,dp,dt,z,qt");
    EXPECT_EQ (keysOf (lines[4]), common + ",cd,z,qt");
    EXPECT_EQ (keysOf (lines[5]), common + ",exf,z,qt");
    EXPECT_EQ (keysOf (lines[6]), common + ",utc,utv,utt,z,qt");

    const auto start = parametersOf (lines[0]);
    EXPECT_EQ (start["tid"], "UA-1");
    EXPECT_EQ (start["cid"], "1f0e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    EXPECT_EQ (start["cd1"], "second");
    EXPECT_EQ (start["sc"], "start");
    EXPECT_EQ (parametersOf (lines[2])["ev"], "42");
    EXPECT_EQ (parametersOf (lines[4])["cd"], "Preferences://Audio");
    EXPECT_EQ (parametersOf (lines[7])["sc"], "end");
    EXPECT_TRUE (lines[0].startsWith ("/collect " + tracker.getUserAgent() + " "));
}

TEST_F (LocalServer, NothingIsRecordedOrSentWhileTheUserSaysNo)
{
    // Sending is off from the start, so neither the session nor the event may reach the queue.
    Tracker tracker (config (false));
    tracker.startSession();
    tracker.trackEvent ("a", "b", "c", 1, true);
    tracker.endSession();
    flushAndWait (tracker);

    Tracker allowed (config());
    allowed.trackEvent ("queued", "then", "dropped", 0, true);
    // Opting out also discards what is already queued, so the "queued" event must not turn up in
    // any later flush.
    allowed.optOut();
    // Starting a session does not undo the user's choice, although it does bring back a tracker
    // that a failed send switched off.
    allowed.startSession();
    allowed.endSession();
    flushAndWait (allowed);
    EXPECT_TRUE (received().isEmpty());

    // Switching on again sends the opt-in, and later hits.
    allowed.optIn();
    // No flushNow is needed, because optIn sends its own hit.
    ASSERT_TRUE (allowed.waitForFlush (20000));
    allowed.trackEvent ("after", "opt-in", "", 0, true);
    flushAndWait (allowed);

    const auto lines = received();
    ASSERT_EQ (lines.size(), 2);
    // The opt-in travels as an event with the action "Opt-out" and the label "0", meaning that the
    // opt-out is off.
    EXPECT_EQ (parametersOf (lines[0])["ea"], "Opt-out");
    EXPECT_EQ (parametersOf (lines[0])["el"], "0");
    EXPECT_EQ (parametersOf (lines[1])["ec"], "after");
}

TEST_F (LocalServer, SwitchingOnWhileAFlushRunsIsKept)
{
    Tracker tracker (config());

    // Ten hits give the sender enough work for the two switches below to fall into a running
    // flush.
    for (int i = 0; i < 10; ++i)
        tracker.trackEvent ("queued", juce::String (i), "", 0, true);

    // Off and on again while the sender is still busy with the queue.
    tracker.flushNow();
    tracker.optOut();
    tracker.optIn();
    // How many queued hits get out before optOut varies with timing, so only the last line is
    // checked. The wait ends once that line is the opt-in.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
    {
        const auto lines = received();
        return ! lines.isEmpty() && parametersOf (lines[lines.size() - 1])["ea"] == "Opt-out";
    }, 20000)) << "the opt-in was not sent";

    tracker.trackEvent ("after", "opt-in", "", 0, true);
    flushAndWait (tracker);
    const auto lines = received();
    EXPECT_EQ (parametersOf (lines[lines.size() - 1])["ec"], "after") << "switched on, the tracker records again";
}

TEST_F (LocalServer, AFailedSendSwitchesTheTrackerOffUntilTheNextSession)
{
    // The first hit meets status 500, which counts as a failed send: the tracker disables itself
    // and drops the rest of the queue.
    collector->setStatus (500);
    Tracker tracker (config());
    tracker.trackEvent ("first", "", "", 0, true);
    tracker.trackEvent ("second", "", "", 0, true);
    flushAndWait (tracker);
    EXPECT_TRUE (tracker.isDisabled());
    EXPECT_EQ (received().size(), 1);   // the second was dropped unsent

    collector->setStatus (204);
    // The server answers well again, yet this hit is refused, because only startSession lifts the
    // disabled state.
    tracker.trackEvent ("refused", "", "", 0, true);
    tracker.startSession();
    tracker.trackEvent ("third", "", "", 0, true);
    flushAndWait (tracker);

    const auto lines = received();
    // One line from the failed send, then the session start and "third"; "second" and "refused"
    // are absent.
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (parametersOf (lines[1])["sc"], "start");
    EXPECT_EQ (parametersOf (lines[2])["ec"], "third");
    EXPECT_FALSE (tracker.isDisabled());
}

TEST_F (LocalServer, ManyThreadsRecordWhileTheSenderRuns)
{
    Tracker tracker (config());
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&tracker, t] { for (int i = 0; i < 5; ++i) tracker.trackEvent ("thread", juce::String (t), juce::String (i), 0, true); });

    // Flushes while the threads may still be adding hits, so recording and sending overlap. Some
    // hits may miss this round.
    tracker.flushNow();

    for (auto& thread : threads)
        thread.join();

    // With the threads joined, no new hits can come. The first flush is waited for, and a second
    // one takes what it did not: 4 threads with 5 hits each must give exactly 20, none lost or
    // doubled.
    ASSERT_TRUE (tracker.waitForFlush (20000));
    flushAndWait (tracker);
    EXPECT_EQ (received().size(), 20);
}

TEST (Tracker, EndpointsOtherThanHttpsOrThisMachineAreRefused)
{
    // Plain http is accepted only for this machine; other hosts need https.
    for (const char* good : { "https://collect.example.org/collect", "http://127.0.0.1:8080/collect", "http://localhost/collect" })
        EXPECT_TRUE (TrackerBase::isAcceptableEndpoint (good)) << good;

    for (const char* bad : { "", "http://collect.example.org/collect", "ftp://127.0.0.1/", "file:///etc/passwd",
                             "https://", "127.0.0.1/collect", "http://127.0.0.1.example.org/", "https://a.org/\r\nX: y",
                             "https://a.org/ x", "javascript:alert(1)", "http://[::ffff:10.0.0.1]/" })
        EXPECT_FALSE (TrackerBase::isAcceptableEndpoint (bad)) << bad;

    // Without a tracking identifier or with a refused endpoint, the dummy stands in.
    TrackerBase::Config config;
    config.trackingId = "UA-1";
    config.endpoint = "http://collect.example.org/collect";
    config.sendingAllowed = true;
    config.powerBusAddress = "unix:path=/nonexistent/calderwave-test-bus";
    // The identifier and the permission are both in order, so the refused endpoint alone leads to
    // the dummy.
    TrackerBase::createInstance (config);
    EXPECT_NE (dynamic_cast<google_analytics::DummyTracker*> (&TrackerBase::getInstance()), nullptr);
    TrackerBase::destroyInstance();
    // getInstance still returns an object after destroyInstance, so code that tracks during
    // shutdown needs no null check.
    EXPECT_NE (dynamic_cast<google_analytics::DummyTracker*> (&TrackerBase::getInstance()), nullptr);
}

/** Provides the one string setting that holds the client id. */
struct ClientIdProvider : settings::SettingsProvider
{
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (1); }
    void describeSetting (int, settings::Setting& setting) override
    {
        setting.define ("clientId", settings::PropertyValue (juce::String()), "", "General",
                        std::make_unique<settings::BoolPropertyEditor> ("", false, false));
    }
};

TEST (ClientId, ARandomUuidIsMadeOnceAndKept)
{
    settings::SettingsManager manager;
    ClientIdProvider provider;
    manager.addProvider (provider);

    // The setting starts out empty, so the first call makes an id and stores it, and the second
    // finds it and returns the same one.
    const auto id = google_analytics::getOrCreateClientId (manager, 1);
    EXPECT_TRUE (google_analytics::isWellFormedClientId (id));
    EXPECT_EQ (manager.copyValue (1).getString(), id);
    EXPECT_EQ (google_analytics::getOrCreateClientId (manager, 1), id);

    // The last two differ from a proper id by one character, a trailing space and a final "z" that
    // is no hex digit. Each stored value must be replaced, not repaired or returned.
    for (const char* stored : { "junk", "1f0e2d3c-4b5a-6978-8796-a5b4c3d2e1f0 ", "1f0e2d3c-4b5a-6978-8796-a5b4c3d2e1fz" })
    {
        manager.setValue (1, settings::PropertyValue (juce::String (stored)));
        const auto fresh = google_analytics::getOrCreateClientId (manager, 1);
        EXPECT_TRUE (google_analytics::isWellFormedClientId (fresh)) << stored;
        EXPECT_NE (fresh, id);
    }
}

} // namespace tracker_test
