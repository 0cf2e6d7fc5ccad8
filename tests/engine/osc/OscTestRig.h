#pragma once

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "engine/tempo/osc/Codec.h"
#include "engine/tempo/osc/Server.h"
#include "engine/tempo/osc/TcpFraming.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace osc_test
{

using namespace control;

constexpr const char* udpType = "_ZentrovaBraskRemoteClient._udp.";
constexpr const char* tcpType = "_ZentrovaBraskRemoteClient._tcp.";

/** A remotely controlled object with a fader, a counter, a switch, a trigger and a jog wheel. Like real
    owners it publishes each new value; its plain fields belong to the message thread. */
class Remote : public Controlled
{
public:
    Remote()
    {
        setFamily (FamilyIndex (40u), DeviceIndex (1u), "Remote");
        level = addControl (core::Owned<Control> (new NormalMethodValueControl<Remote> (this, &Remote::setLevel, &Remote::getLevel)),
                            ControlIndex (1), "Level", "Level", ioInOut);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Remote> (this, &Remote::setCount, &Remote::getCount)),
                            ControlIndex (2), "Count", "Count", ioInOut);
        on = addControl (core::Owned<Control> (new LogicMethodValueControl<Remote> (this, &Remote::setOn, &Remote::getOn)),
                         ControlIndex (3), "On", "On", ioInOut);
        fire = addControl (core::Owned<Control> (new TriggerMethodInputControl<Remote> (this, &Remote::onFire)),
                           ControlIndex (4), "Fire", "Fire", ioIn);
    }

    void setLevel (double v) { levelValue = v; publish (level, ControlValue::normal (v)); }
    double getLevel() { return levelValue; }
    void setCount (int v) { countValue = v; publish (count, ControlValue::integer (v)); }
    int getCount() { return countValue; }
    void setOn (bool v) { onValue = v; publish (on, ControlValue::logic (v)); }
    bool getOn() { return onValue; }
    void onFire() { ++fired; }

    ControlAddress level, count, on, fire;
    double levelValue = 0.0;
    int countValue = 0;
    bool onValue = false;
    int fired = 0;

private:
    static void publish (const ControlAddress& address, const ControlValue& value)
    {
        ControlCenter::getInstance()->postControlState (ControlState (address, value));
    }
};

/** Aliases by name; the server reads them on its own threads. */
class Aliases : public AliasTranslator
{
public:
    bool findAddress (const juce::String& alias, ControlAddress& address) override
    {
        const std::scoped_lock lock (mutex);
        auto found = byAlias.find (alias);

        if (found == byAlias.end())
            return false;

        address = found->second;
        return true;
    }

    juce::String getAlias (const ControlAddress& address) override
    {
        const std::scoped_lock lock (mutex);

        for (auto& [alias, known] : byAlias)
            if (known == address)
                return alias;

        return {};
    }

    void addAlias (const juce::String& alias, const ControlAddress& address) override
    {
        const std::scoped_lock lock (mutex);
        byAlias[alias] = address;
    }

    void addControllable (Controllable&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override
    {
        const std::scoped_lock lock (mutex);
        byAlias.clear();
    }

    void pickRandomAddress (ControlAddress&) override {}

private:
    std::mutex mutex;
    std::map<juce::String, ControlAddress> byAlias;
};

/** Collects the states the control centre publishes. */
class StateCollector : public StateChangeListener
{
public:
    void stateChanged (const ControlState& state) override
    {
        const std::scoped_lock lock (mutex);
        last = state;
    }

    bool hasSeen (const ControlState& state)
    {
        const std::scoped_lock lock (mutex);
        return last.address == state.address && last.value == state.value;
    }

private:
    std::mutex mutex;
    ControlState last { ControlAddress(), ControlValue() };
};

/** A local port that nothing listens on at the moment. */
inline int findFreePort()
{
    juce::StreamingSocket probe;
    probe.createListener (0, "127.0.0.1");
    return probe.getBoundPort();
}

/** Whether a UDP socket is bound to the port (the kernel's table; a test bind could share the port). */
inline bool isUdpPortBound (int port)
{
    const auto table = juce::File ("/proc/net/udp").loadFileAsString();
    return table.containsIgnoreCase (":" + juce::String::toHexString (port).paddedLeft ('0', 4) + " ");
}

/** A remote app on UDP: its own socket (on the given loopback address) is where the server sends. */
class UdpRemoteApp
{
public:
    explicit UdpRemoteApp (const juce::String& address = "127.0.0.1") : socket (false)
    {
        socket.bindToPort (0, address);
    }

    int getPort() const { return socket.getBoundPort(); }

    void send (const osc::Message& message, int serverPort)
    {
        const auto packet = osc::encodeMessage (message);
        sendRaw (packet, serverPort);
    }

    void sendRaw (const juce::MemoryBlock& packet, int serverPort)
    {
        socket.write ("127.0.0.1", serverPort, packet.getData(), (int) packet.getSize());
    }

    /** The next message, running the message loop meanwhile; nothing after the time-out. */
    std::optional<osc::Message> receive (int timeoutMs = 10000)
    {
        std::optional<osc::Message> result;

        test_support::runMessageLoopUntil ([&] {
            if (socket.waitUntilReady (true, 5) <= 0)
                return false;

            char buffer[65536];
            juce::String sender;
            int senderPort = 0;
            const auto size = socket.read (buffer, sizeof (buffer), false, sender, senderPort);
            const auto packet = osc::decodePacket (buffer, (size_t) juce::jmax (0, size));

            if (packet.kind == osc::DecodedPacket::message)
                result = packet.contents;

            return result.has_value();
        }, timeoutMs);

        return result;
    }

    /** Messages that arrive within a short while, for checking that nothing else came. */
    std::vector<osc::Message> receiveAllFor (int milliseconds)
    {
        std::vector<osc::Message> all;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (auto message = receive (20))
                all.push_back (*message);

        return all;
    }

private:
    juce::DatagramSocket socket;
};

/** The control centre, a remote-controlled object with aliases, and a started server that listens on free
    loopback ports and allows 127.0.0.1. DNS-SD is pointed at a bus that does not exist, so nothing is
    ever announced from a test. */
class ServerRig : public ::testing::Test
{
protected:
    ServerRig()
    {
        centre.addControllable (remote);
        centre.setFirstCommandTarget (&remote);
        aliases.addAlias ("Remote.Level", remote.level);
        aliases.addAlias ("Remote.Count", remote.count);
        aliases.addAlias ("Remote.On", remote.on);
        aliases.addAlias ("Remote.Fire", remote.fire);

        settings.enabled = true;
        settings.allowedSenders = { "127.0.0.1" };
        settings.udpPort = findFreePort();
        settings.tcpPort = findFreePort();
        server().setSettings (settings);
        osc::Server::setAliasTranslator (&aliases);
        centre.addListener (&collector);
    }

    ~ServerRig() override
    {
        centre.removeListener (&collector);
        osc::Server::deleteInstance();
        test_support::runPostedMessages();
    }

    static osc::Server& server() { return *osc::Server::getInstance(); }

    static osc::Message message (const juce::String& address, std::vector<osc::Argument> arguments = {})
    {
        return { address, std::move (arguments) };
    }

    /** Waits until the server has seen every state published before: the collector listens after it. */
    void flushStates()
    {
        const ControlState marker (ControlAddress (RegisterIndex (15)), ControlValue::integer (++markers));
        centre.postControlState (marker);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return collector.hasSeen (marker); }, 20000));
    }

    /** A new client's full status re-publishes every state: lets that pass before a test subscribes. */
    void settleFullStatus()
    {
        test_support::runPostedMessages();
        flushStates();
    }

    test_support::ScopedEnvironment noSystemBus { "DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/calderwave-test-bus" };
    test_support::ScopedEnvironment quietAvahi { "AVAHI_COMPAT_NOWARN", "1" };
    ControlCenter centre;
    Remote remote;
    Aliases aliases;
    osc::Server::Settings settings;
    StateCollector collector;
    int markers = 0;
};

} // namespace osc_test
