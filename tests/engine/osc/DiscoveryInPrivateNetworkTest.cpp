// DNS-SD end to end on a private avahi-daemon inside a private network namespace (see PrivateNetwork.h).

#include "engine/tempo/osc/Discovery.h"

#include "tests/engine/osc/OscTestRig.h"
#include "tests/engine/osc/PrivateNetwork.h"

#include <arpa/inet.h>
#include <dns_sd.h>
#include <unistd.h>

namespace osc_test
{

TEST (OscDiscoveryInPrivateNetwork, RunsInsideANamespace)
{
    if (const auto reason = whyNoPrivateNetwork(); reason.isNotEmpty())
        GTEST_SKIP() << reason;

    runInsidePrivateNetwork ("OscDiscoveryInside", 3);
}

/** Names of the services of a type that are present now. */
class Browser : public ServiceReference
{
public:
    explicit Browser (const char* type)
    {
        DNSServiceBrowse (&reference, 0, 0, type, "local", reply, this);
        serve();
    }

    bool has (const juce::String& name)
    {
        const std::scoped_lock lock (mutex);
        return names.contains (name);
    }

private:
    std::mutex mutex;
    juce::StringArray names;

    static void DNSSD_API reply (DNSServiceRef, DNSServiceFlags flags, uint32_t, DNSServiceErrorType error, const char* name, const char*,
                                 const char*, void* context)
    {
        auto& self = *static_cast<Browser*> (context);
        const std::scoped_lock lock (self.mutex);

        if (error != kDNSServiceErr_NoError)
            return;

        if ((flags & kDNSServiceFlagsAdd) != 0)
            self.names.addIfNotAlreadyThere (name);
        else
            self.names.removeString (name);
    }
};

class OscDiscoveryInside : public ServerRig
{
protected:
    OscDiscoveryInside()
    {
        settings.allowedSenders = { "127.0.0.1" };
        server().setSettings (settings);
    }

    static void DNSSD_API registered (DNSServiceRef, DNSServiceFlags, DNSServiceErrorType, const char*, const char*, const char*, void*) {}
};

// The inner tests: run only by OscDiscoveryInPrivateNetwork, inside the namespace it makes.
TEST_F (OscDiscoveryInside, DISABLED_ATabletIsFoundJoinsAndTheServerStaysAnnounced)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable (insideVariable, {}).isNotEmpty())
        << "multicast only inside the namespace that OscDiscoveryInPrivateNetwork makes";

    unsetenv ("DBUS_SYSTEM_BUS_ADDRESS");

    // The tablet is there first: the library's D-Bus set-up happens before the discovery threads run.
    auto tablet = std::make_unique<ServiceReference>();
    ASSERT_EQ (DNSServiceRegister (&tablet->reference, 0, 0, "Tablet", "_ZentrovaBraskRemoteClient._udp", "local", nullptr, htons (7777), 0,
                                   nullptr, registered, nullptr),
               kDNSServiceErr_NoError);
    tablet->serve();
    ASSERT_TRUE (server().start());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server().getNumClients() == 1; }, 40000));
    EXPECT_EQ (server().getClientDescriptions()[0], "Tablet(127.0.0.1:7777) - _ZentrovaBraskRemoteClient._udp.");

    Browser servers ("_ZentrovaBraskRemoteServer._udp");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return servers.has (osc::Discovery::serviceName); }, 40000));

    // The tablet leaves: its client goes, the announcement stays.
    tablet.reset();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server().getNumClients() == 0; }, 40000));
    Browser again ("_ZentrovaBraskRemoteServer._udp");
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return again.has (osc::Discovery::serviceName); }, 40000));
}

TEST_F (OscDiscoveryInside, DISABLED_AHostLookUpThatNobodyAnswersTimesOut)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable (insideVariable, {}).isNotEmpty())
        << "multicast only inside the namespace that OscDiscoveryInPrivateNetwork makes";

    // The namespace's name server: it hears every query and answers none.
    juce::DatagramSocket silentServer (false);
    ASSERT_TRUE (silentServer.bindToPort (53, "127.0.0.1"));

    EXPECT_FALSE (osc::Discovery::lookUpIPv4 ("remote-app.example", 200).has_value());

    // The resolver is still asking after the look-up gave up: it returned before the resolver's own end.
    char query[512];
    juce::String sender;
    int port = 0;
    ASSERT_GT (silentServer.waitUntilReady (true, 20000), 0);
    EXPECT_GT (silentServer.read (query, sizeof (query), false, sender, port), 0);
    ASSERT_GT (silentServer.waitUntilReady (true, 20000), 0) << "a retry of the query";
}

TEST_F (OscDiscoveryInside, DISABLED_StoppingDoesNotWaitForResolvesThatNobodyAnswers)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable (insideVariable, {}).isNotEmpty())
        << "multicast only inside the namespace that OscDiscoveryInPrivateNetwork makes";

    unsetenv ("DBUS_SYSTEM_BUS_ADDRESS");
    juce::DatagramSocket silentServer (false);
    ASSERT_TRUE (silentServer.bindToPort (53, "127.0.0.1"));

    // Three apps on a host whose name nobody answers: each look-up runs to its time-out, together
    // longer than a stop waits.
    std::vector<std::unique_ptr<ServiceReference>> apps;
    for (const auto* name : { "First", "Second", "Third" })
    {
        auto& app = apps.emplace_back (std::make_unique<ServiceReference>());
        ASSERT_EQ (DNSServiceRegister (&app->reference, 0, 0, name, "_calderwave-stop._udp", "local", "silent.example", htons (7777), 0,
                                       nullptr, registered, nullptr),
                   kDNSServiceErr_NoError);
        app->serve();
    }

    osc::Discovery discovery (nullptr, osc::Discovery::HostDescription::ofThisApplication());
    discovery.browse ("_calderwave-stop._udp", "local");

    // The discovery thread is inside a look-up once the name server hears the query.
    ASSERT_GT (silentServer.waitUntilReady (true, 40000), 0);
    EXPECT_TRUE (discovery.stopBrowsing()) << "the thread had to be killed";
}

} // namespace osc_test
