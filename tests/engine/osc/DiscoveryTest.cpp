/*
 * Checks the TXT record that a discovery builds from a host description, and that browsing and
 * registering come to nothing when the D-Bus address leads nowhere. The first test needs no
 * daemon: it splits the finished record back into entries and compares them in order. The second
 * sets its environment before it creates a discovery, then counts listener calls.
 */
#include "engine/tempo/osc/Discovery.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace osc_discovery_test
{

/** The record's "key=value" entries, each behind its length byte. */
juce::StringArray entriesOf (const juce::MemoryBlock& record)
{
    juce::StringArray entries;
    const auto* bytes = static_cast<const unsigned char*> (record.getData());

    // The header has no step because each entry sets its own: "name=Calderwave" has length byte
    // 15, so the next entry starts at 16. A zero length still moves on by one, so the loop ends.
    for (size_t at = 0; at < record.getSize();)
    {
        const auto length = (size_t) bytes[at];
        entries.add (juce::String::fromUTF8 ((const char*) bytes + at + 1, (int) length));
        at += 1 + length;
    }

    return entries;
}

TEST (OscDiscovery, TheTxtRecordNamesTheApplicationButNoPerson)
{
    osc::Discovery::HostDescription host;
    host.name = "Calderwave";
    host.version = "1.4.7 (64bits)";
    host.fullVersion = juce::String::fromUTF8 ("1.4.7 b\xc3\xaata (64bits)");
    host.operatingSystemName = "Linux";
    osc::Discovery discovery (nullptr, host);

    // Order matters in this comparison. The two fields left unset in the host must still appear,
    // with empty values.
    juce::StringArray expected { "name=Calderwave", "version=1.4.7 (64bits)" };
    expected.add (juce::String::fromUTF8 ("fullVersion=1.4.7 b\xc3\xaata (64bits)"));
    expected.addArray (juce::StringArray { "computerName=", "fullUserName=", "operatingSystemName=Linux" });
    EXPECT_EQ (entriesOf (discovery.getTxtRecord()), expected);
}

TEST (OscDiscovery, WithoutADaemonNothingIsAnnouncedOrFound)
{
    // A bus that does not exist: no test may reach a real network through a running daemon.
    test_support::ScopedEnvironment noBus ("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/calderwave-test-bus");
    test_support::ScopedEnvironment quiet ("AVAHI_COMPAT_NOWARN", "1");

    // The count is atomic because callbacks may arrive on a discovery thread.
    struct Counting : osc::Discovery::Listener
    {
        void serviceAdded (const juce::String&, int, const juce::String&, const juce::String&) override { ++calls; }
        void serviceRemoved (const juce::String&, int) override { ++calls; }
        std::atomic<int> calls { 0 };
    } listener;

    // Declared after the environment overrides and the listener, so it is destroyed before them.
    osc::Discovery discovery (&listener, osc::Discovery::HostDescription::ofThisApplication());
    discovery.browse ("_ZentrovaBraskRemoteClient._udp", "local");
    discovery.registerService (9002, "_ZentrovaBraskRemoteServer._udp");
    EXPECT_FALSE (discovery.isRegistered());

    discovery.stopBrowsing();
    EXPECT_EQ (listener.calls, 0);

    osc::Discovery usb (&listener, {});
    usb.browse (osc::Discovery::usbType, "local");
    usb.registerService (1, osc::Discovery::usbType);
    EXPECT_FALSE (usb.isRegistered());
}

} // namespace osc_discovery_test
