// The program's usage data as a local collection server receives it: the start once the window
// exists, the user's switch at once, the session's end at shut-down only when allowed.
#include "program/marlowfen/AnalyticsSettingsProvider.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/ProgramAnalytics.h"
#include "services/google_analytics/ClientId.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/AnalyticsCollector.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace program_analytics_test
{

using marlowfen_program::ProgramAnalytics;
using ProductSettings = marlowfen_engine::MarlowfenSettingsProvider;
using test_support::AnalyticsCollector;

class ProgramAnalyticsTest : public ::testing::Test
{
protected:
    ProgramAnalyticsTest()
    {
        manager.addProvider (product);
        manager.addProvider (analyticsSettings);
    }

    std::unique_ptr<ProgramAnalytics> start (const juce::String& trackingId = "UA-1")
    {
        return std::make_unique<ProgramAnalytics> (manager, ProgramAnalytics::Identity { trackingId, collector.getEndpoint(), "com.maker.product",
                                                                                         "Product 1.2.3", "1.2.3 (64bits)" });
    }

    void allow (bool allowed) { manager.setValue (ProductSettings::sendAnonymousData, settings::PropertyValue (allowed)); }

    /** The received hits' parameters, in order. */
    juce::Array<juce::StringPairArray> hits() const
    {
        juce::Array<juce::StringPairArray> all;

        for (const auto& line : collector.received())
            all.add (AnalyticsCollector::parametersOf (line));

        return all;
    }

    // The power monitor's bus does not exist: no suspend or resume reaches the tracker.
    test_support::ScopedEnvironment noSystemBus { "DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/calderwave-test-bus" };
    AnalyticsCollector collector;
    settings::SettingsManager manager;
    ProductSettings product { 0, juce::File() };
    marlowfen_program::AnalyticsSettingsProvider analyticsSettings;
};

TEST_F (ProgramAnalyticsTest, AllowedTheStartAndTheEndAreSentUnderTheInstallationsRandomId)
{
    ASSERT_TRUE (collector.isRunning());
    allow (true);
    auto analytics = start();
    const auto id = analytics->getClientId();
    EXPECT_TRUE (google_analytics::isWellFormedClientId (id)) << id;
    EXPECT_EQ (manager.copyValue (marlowfen_program::AnalyticsSettingsProvider::clientId).getString(), id);
    EXPECT_TRUE (collector.received().isEmpty()) << "nothing before the window exists";

    analytics->reportStart();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return hits().size() >= 2; }, 20000));
    auto sent = hits();
    EXPECT_EQ (sent[0]["sc"], "start");
    EXPECT_EQ (sent[1]["t"], "event");
    EXPECT_EQ (sent[1]["ec"], "PROGRAM");
    EXPECT_EQ (sent[1]["ea"], "Type");
    EXPECT_EQ (sent[1]["el"], "Standalone");

    for (const auto& hit : sent)
    {
        EXPECT_EQ (hit["cid"], id);
        EXPECT_EQ (hit["uid"], id) << "the user is the same random id";
        EXPECT_EQ (hit["aid"], "com.maker.product");
        EXPECT_EQ (hit["an"], "Product 1.2.3");
        EXPECT_EQ (hit["av"], "1.2.3 (64bits)");
    }

    // Shut-down waits for the session's end to leave.
    analytics.reset();
    sent = hits();
    ASSERT_EQ (sent.size(), 3);
    EXPECT_EQ (sent[2]["sc"], "end");

    // The next run is the same installation.
    EXPECT_EQ (start()->getClientId(), id);
}

TEST_F (ProgramAnalyticsTest, NotAllowedNothingLeavesAndTheSwitchTakesEffectAtOnce)
{
    ASSERT_TRUE (collector.isRunning());
    allow (false);
    auto analytics = start();
    analytics->reportStart();
    test_support::runPostedMessages();

    // Switched on, the opt-in itself is sent.
    allow (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return hits().size() == 1; }, 20000));
    EXPECT_EQ (hits()[0]["ec"], "Preferences");
    EXPECT_TRUE (hits()[0]["sc"].isEmpty()) << "the start was not kept for later";

    // Switched off again: shut-down sends no session end.
    allow (false);
    analytics.reset();
    EXPECT_EQ (hits().size(), 1);
}

} // namespace program_analytics_test
