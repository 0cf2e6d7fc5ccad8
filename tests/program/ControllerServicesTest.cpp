// MIDI and OSC remote control as the program brings them up and down: fake MIDI devices, the real
// OSC server on loopback ports (DNS-SD pointed at a bus that does not exist, so nothing is announced).
#include "engine/tempo/osc/Osc.h"
#include "midi/controllers/MidiControllerList.h"
#include "midi/editors/MidiSetupComponent.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/input/MidiInputs.h"
#include "midi/setup/MidiSetup.h"
#include "program/marlowfen/ControllerServices.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/MidiSettingsGroup.h"
#include "program/marlowfen/RemoteControlSettingsProvider.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/SettingsManager.h"
#include "tests/engine/osc/OscTestRig.h"
#include "tests/engine/osc/TcpRemoteApp.h"
#include "tests/support/StallMeter.h"

#include <gtest/gtest.h>

namespace controller_services_test
{

using marlowfen_program::ControllerServices;
using Ids = marlowfen_program::RemoteControlSettingsProvider;
using settings::PropertyValue;
using Slot = settings::ControllerMappingPropertyValue;

/** The first component of that type under the root, depth first. */
template <typename Wanted>
Wanted* findDescendant (juce::Component& root)
{
    // Each child is tested before its own descendants, and its whole subtree is searched before
    // the next sibling. The root itself is never tested, and the component found still belongs to
    // its parent.
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Wanted*> (child))
            return found;

        if (auto* deeper = findDescendant<Wanted> (*child))
            return deeper;
    }

    return nullptr;
}

// Slot i of the stored table is the setting firstSlot + i, so the third slot lies at firstSlot +
// 2.
constexpr int firstSlot = marlowfen_engine::MarlowfenSettingsProvider::firstMidiControllerMapping;

// The settings, the control centre and the aliases belong to the fixture and outlive the services.
// A test can therefore reset the services and call start() again to play a second run of the
// program, with only the stored settings carried over.
class ControllerServicesTest : public ::testing::Test
{
protected:
    // Both providers are registered before start() is called, so a test can store values first and
    // have the services find them when they are built.
    ControllerServicesTest()
    {
        manager.addProvider (provider);
        manager.addProvider (productSettings);
    }

    ~ControllerServicesTest() override
    {
        // The services go first, while the manager, the centre and the aliases they were given
        // still exist. The server is one per process and would otherwise reach into the next test,
        // and the messages still queued are run before the members go.
        services.reset();
        osc::Server::deleteInstance();
        test_support::runPostedMessages();
    }

    void start()
    {
        // The fake is handed over to the services, so its address is taken before the move. Each
        // start() makes a new fake with nothing plugged in; the pointer is not to be used between
        // services.reset() and the next start().
        auto fake = std::make_unique<midi::FakeMidiDevices>();
        devices = fake.get();
        services = std::make_unique<ControllerServices> (manager, centre, &aliases, std::move (fake));
    }

    /** Plugs a device with an input and an output and waits for its mapping. */
    core::Ref<midi::MidiControllerMapping> plugDevice (const juce::String& name)
    {
        // Input and output differ in name but share one hardware identifier: "Pad" gives the input
        // "Pad" and the output "Pad out", both with "hw-Pad".
        devices->plugInput (name, "hw-" + name);
        devices->plugOutput (name + " out", "hw-" + name);
        services->getMidiInputs().scan();
        auto& setup = services->getMidiSetup();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
        {
            // A mapping restored from the settings exists before its device does, so finding one
            // is not enough: isPlugged() tells that the device has joined it.
            const auto mapping = setup.getMappingOfDevice (name);
            return mapping != nullptr && mapping->isPlugged();
        })) << name;
        // A fatal assertion cannot stand in a function that returns a value. A wait that runs out
        // is therefore recorded as a failure and the look-up's result, which may be null, is
        // returned all the same.
        return setup.getMappingOfDevice (name);
    }

    Slot slot (int index) const
    {
        // The copy is held in a local because the pointer taken from it must last until the slot
        // is copied out. A setting that holds no controller mapping reads as a default Slot.
        const auto value = manager.copyValue (firstSlot + index);
        const auto* stored = dynamic_cast<const Slot*> (value.getCustom());
        return stored != nullptr ? *stored : Slot();
    }

    /** Enabled on a free loopback port, allowing the local remote app. */
    int enableOnFreePort()
    {
        // The senders and both ports are stored before the switch, so the server finds them when
        // it is turned on. It does not start inside this call: callers run the message loop until
        // isStarted(). The UDP port is returned; the TCP port is read from the server's settings.
        const int port = osc_test::findFreePort();
        manager.setValue (Ids::allowedSenders, PropertyValue (juce::String ("127.0.0.1")));
        manager.setValue (Ids::udpPort, PropertyValue (port));
        manager.setValue (Ids::tcpPort, PropertyValue (osc_test::findFreePort()));
        manager.setValue (Ids::enabled, PropertyValue (true));
        return port;
    }

    /** Whether the server answers a ping from the app on that port. */
    static bool answersPing (osc_test::UdpRemoteApp& app, int serverPort, const juce::String& text)
    {
        // The app is added only once, so the same app can ping again after the server has moved to
        // another port. Callers give each ping its own text, which keeps a late answer to an
        // earlier one from passing for the new one.
        if (! osc::Server::getInstance()->hasClient ("127.0.0.1", app.getPort()))
            osc::Server::getInstance()->addClient ("127.0.0.1", app.getPort(), "app", osc_test::udpType);

        app.send ({ "/ping", { osc::Argument::string (text) } }, serverPort);
        return app.receive() == osc::Message { "/pong", { osc::Argument::string (text) } };
    }

    // Members are built in order and destroyed in reverse, so both variables are set before any
    // other member exists and are put back after the others have gone.
    test_support::ScopedEnvironment noSystemBus { "DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/calderwave-test-bus" };
    test_support::ScopedEnvironment quietAvahi { "AVAHI_COMPAT_NOWARN", "1" };
    control::ControlCenter centre;
    osc_test::Aliases aliases;
    settings::SettingsManager manager;
    Ids provider;
    marlowfen_engine::MarlowfenSettingsProvider productSettings { 0, juce::File() };
    midi::FakeMidiDevices* devices = nullptr;
    std::unique_ptr<ControllerServices> services;
};

TEST_F (ControllerServicesTest, ADeviceFoundAfterStartGetsAMappingAndNoneFoundIsNoFailure)
{
    // The first scan finds nothing and leaves no mapping; the same running services must then take
    // up a device that a later scan finds.
    start();
    services->getMidiInputs().scan();
    test_support::runPostedMessages();
    EXPECT_EQ (services->getMidiSetup().getNumMappings(), 0);

    devices->plugInput ("Pad", "hw-1");
    devices->plugOutput ("Pad out", "hw-1");
    services->getMidiInputs().scan();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return services->getMidiSetup().getNumMappings() == 1; }));
    EXPECT_TRUE (services->getMidiSetup().getMapping (0)->isPlugged());
}

TEST_F (ControllerServicesTest, ADevicesControllerIsStoredAndFoundAgainAfterARestart)
{
    start();
    ASSERT_NE (midi::midiControllerList, nullptr);
    // Two entries are needed because the second is chosen: a run that fell back to the first
    // controller of the list would be noticed.
    ASSERT_GE (midi::midiControllerList->size (false), 2);
    const auto chosen = midi::midiControllerList->getController (1);
    // The identifier is kept because the list is deleted with the services and built again by the
    // next start(), so controllers of two runs are compared by identifier.
    const auto chosenId = chosen->getDocument().getId();

    plugDevice ("Pad")->setController (chosen);
    // The slot is read straight after the change, with no messages run in between, so the mapping
    // has to be stored within setController() itself.
    EXPECT_EQ (slot (0).getInputName(), "Pad");
    EXPECT_EQ (slot (0).getControllerId(), chosenId);
    EXPECT_TRUE (slot (0).getUseInput());

    // The next run, before the device is back: its mapping waits, unplugged, with the controller.
    services.reset();
    EXPECT_EQ (midi::midiControllerList, nullptr) << "the list goes with the services";
    // The new fake has no device plugged in, so whatever mapping appears now can only come from
    // the stored slot.
    start();
    auto& setup = services->getMidiSetup();
    ASSERT_EQ (setup.getNumMappings(), 1);
    const auto waiting = setup.getMapping (0);
    EXPECT_FALSE (waiting->isPlugged());
    ASSERT_NE (waiting->getController(), nullptr);
    EXPECT_EQ (waiting->getController()->getDocument().getId(), chosenId);

    // Plugged again, the device plays through that same mapping.
    EXPECT_EQ (plugDevice ("Pad"), waiting);
    EXPECT_EQ (setup.getNumMappings(), 1);
    // Plugging in writes nothing over the stored choice: the slot still names the controller of
    // the first run.
    EXPECT_EQ (slot (0).getControllerId(), chosenId);

    // Forgetting the device clears its slot.
    setup.removeMapping (waiting);
    // A name left in the slot would bring the forgotten device back as a waiting mapping at the
    // next start.
    EXPECT_TRUE (slot (0).getInputName().isEmpty());
    EXPECT_EQ (slot (0).getControllerId(), 0);
}

TEST_F (ControllerServicesTest, ADevicesSwitchesSetOffStayOffWhenItIsPluggedAgain)
{
    // The slot holds the input's name, the output's name, no controller, and all three flags off.
    manager.setValue (firstSlot, PropertyValue (Slot ("Pad", "Pad out", 0, false, false, false)));
    start();
    const auto restored = services->getMidiSetup().getMappingOfDevice ("Pad");
    ASSERT_NE (restored, nullptr);

    // The switches are read only after the device has been plugged in, since that is the step that
    // could turn them on again. The mapping must also be the restored one, not a second one for
    // the same device.
    EXPECT_EQ (plugDevice ("Pad"), restored);
    EXPECT_FALSE (restored->getEnablingInputPin().get()) << "the input the user switched off came back on";
    EXPECT_FALSE (restored->getOutputEnablingPin().get()) << "the output the user switched off came back on";
    EXPECT_FALSE (slot (0).getUseInput());
}

TEST_F (ControllerServicesTest, StoredSlotsAsTheyAreRestored)
{
    // The device a built-in controller was made for.
    midi::createMidiControllerList (midi::getBuiltInMidiControllers(), false);
    // This list is built only to learn which device the first built-in controller names.
    ASSERT_NE (midi::midiControllerList, nullptr);
    const auto preset = midi::midiControllerList->getController (0);
    const auto presetDevice = preset->getDocument().getInfo().getProperty (control::ControllerInfo::pcDevice);
    ASSERT_TRUE (presetDevice.isNotEmpty());
    // The services make a list of their own, so this one is taken down before start().
    midi::deleteMidiControllerList();

    // Slot 0 has an output but no input, slot 1 names the preset's device with an identifier that
    // matches no controller, and slot 2 has such an identifier and a device that no controller was
    // made for.
    manager.setValue (firstSlot + 0, PropertyValue (Slot ({}, "Output only", 5, false, true, false)));
    manager.setValue (firstSlot + 1, PropertyValue (Slot (presetDevice, {}, 123456789, false, false, true)));
    manager.setValue (firstSlot + 2, PropertyValue (Slot ("Unknown device", "Unknown out", 123456789, true, true, false)));
    start();

    auto& setup = services->getMidiSetup();
    // From here on the indices differ: mapping 0 comes from slot 1 and mapping 1 from slot 2,
    // until the table is written back.
    ASSERT_EQ (setup.getNumMappings(), 2) << "an output alone is not registered";

    // A controller that no longer exists gives way to the one made for the device.
    const auto matched = setup.getMappingOfDevice (presetDevice);
    ASSERT_NE (matched, nullptr);
    ASSERT_NE (matched->getController(), nullptr);
    EXPECT_EQ (matched->getController()->getDocument().getId(), preset->getDocument().getId());
    EXPECT_FALSE (matched->getEnablingInputPin().get()) << "the stored switch is kept";

    const auto unknown = setup.getMappingOfDevice ("Unknown device");
    ASSERT_NE (unknown, nullptr);
    // With neither a stored controller nor one made for the device, the mapping is kept without a
    // controller and still holds its output's name.
    EXPECT_EQ (unknown->getController(), nullptr);
    EXPECT_EQ (unknown->getOutputDeviceNamePin().get(), "Unknown out");

    // The first change writes the table back: the mappings in order, then empty slots; the mapping
    // without a controller leaves its slot as it was.
    setup.getMapping (0)->getOutputEnablingPin().set (true);
    // Mapping 0 is written to slot 0 in place of "Output only", with the preset's identifier
    // instead of 123456789. Mapping 1 has no controller, so slot 1 keeps the preset's old entry.
    // Slot 2 lies past the two mappings and is emptied.
    EXPECT_EQ (slot (0).getInputName(), presetDevice);
    EXPECT_EQ (slot (0).getControllerId(), preset->getDocument().getId());
    EXPECT_TRUE (slot (0).getForced()) << "the third flag is copied through";
    EXPECT_TRUE (slot (0).getUseOutput());
    EXPECT_EQ (slot (1).getInputName(), presetDevice) << "slot 1 was the preset's and stays";
    EXPECT_TRUE (slot (2).getInputName().isEmpty());
}

TEST_F (ControllerServicesTest, TheMidiPageShowsATabPerDeviceUnderTheVelocitySwitch)
{
    start();
    // The group is given a function instead of the set-up itself, so it asks anew each time and
    // can outlive the services, for which the function then returns null.
    marlowfen_program::MidiSettingsGroup group (manager, centre, [this] { return services != nullptr ? &services->getMidiSetup() : nullptr; },
                                                juce::URL ("https://zentrova.example/calderwave/midi-devices"));
    ASSERT_TRUE (group.isAvailable());
    auto page = group.createComponent();
    ASSERT_NE (page, nullptr);
    page->setSize (700, 400);

    // The velocity switch comes first, above the devices.
    auto* devicesView = findDescendant<midi::MidiSetupComponent> (*page);
    // Looked up while there are no device tabs, so the first toggle button met is the page's own
    // and not one inside a tab.
    auto* velocity = findDescendant<juce::ToggleButton> (*page);

    ASSERT_NE (devicesView, nullptr);
    // Of the page's height of 400 the top 60 are left to the switch, and the remaining 340 go to
    // the devices.
    EXPECT_EQ (devicesView->getBounds(), juce::Rectangle<int> (0, 60, 700, 340));
    EXPECT_EQ (devicesView->getNumTabs(), 0);
    ASSERT_NE (devicesView->getHyperlink(), nullptr);
    EXPECT_EQ (devicesView->getHyperlink()->getURL().toString (false), "https://zentrova.example/calderwave/midi-devices");

    plugDevice ("Pad");
    // plugDevice() waits for the mapping only; the tab may follow in a later message and is waited
    // for separately.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return devicesView->getNumTabs() == 1; }));
    EXPECT_EQ (devicesView->getTabbedComponent().getTabNames(), juce::StringArray { "Pad" });

    ASSERT_NE (velocity, nullptr) << "no Enable Velocity switch";
    ASSERT_TRUE (velocity->getToggleState());
    // triggerClick() posts the click and returns, so the setting changes only once the posted
    // messages have run.
    velocity->triggerClick();
    test_support::runPostedMessages();
    EXPECT_FALSE (manager.copyValue (marlowfen_engine::MarlowfenSettingsProvider::midiVelocityEnabled).getBool());

    // Without a set-up the page is not offered.
    page.reset();
    // The page has gone first because its devices view shows the set-up that the services own. The
    // group stays, and its function now returns null.
    services.reset();
    EXPECT_FALSE (group.isAvailable());
}

TEST_F (ControllerServicesTest, TheServerIsOffByDefaultAndTheListenerHearsItsCount)
{
    start();
    // Asked for without creating, so that the question itself cannot make the server whose
    // existence is checked.
    auto* server = osc::Server::getInstanceWithoutCreating();
    ASSERT_NE (server, nullptr);
    EXPECT_FALSE (server->isStarted());
    EXPECT_EQ (server->getSettings().bindAddress, "127.0.0.1");
    EXPECT_EQ (services->getOscListener().getClientCount(), 0);

    enableOnFreePort();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server->isStarted(); }));
    osc_test::UdpRemoteApp app;
    ASSERT_TRUE (server->addClient ("127.0.0.1", app.getPort(), "app", osc_test::udpType));
    // The client is added at once, but the listener may hear of the count later, through the
    // message loop.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return services->getOscListener().getClientCount() == 1; }));
}

TEST_F (ControllerServicesTest, TheServerListensOnTheStoredPortAndMovesWhenItChanges)
{
    start();
    const int first = enableOnFreePort();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return osc::Server::getInstance()->isStarted(); }));
    osc_test::UdpRemoteApp app;
    EXPECT_TRUE (answersPing (app, first, "first"));

    const int second = osc_test::findFreePort();
    manager.setValue (Ids::udpPort, PropertyValue (second));
    // The wait is for the new port and not for isStarted(), which could still be true of the
    // server on the old port.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return osc::Server::getInstance()->getSettings().udpPort == second; }));
    EXPECT_TRUE (answersPing (app, second, "second"));
    EXPECT_FALSE (osc_test::isUdpPortBound (first)) << "the old port is let go";

    // Shut-down leaves no server and no bound port behind.
    services.reset();
    // getInstance() would make a new server here and hide that the old one was deleted.
    EXPECT_EQ (osc::Server::getInstanceWithoutCreating(), nullptr);
    EXPECT_FALSE (osc_test::isUdpPortBound (second));
}

TEST_F (ControllerServicesTest, ARemoteAppTheUserAcceptsIsStoredAndStaysConnected)
{
    start();
    const int port = enableOnFreePort();
    // enableOnFreePort() has just allowed the local address; the list is emptied before the
    // message loop runs, so the app below is a stranger to the server.
    manager.setValue (Ids::allowedSenders, PropertyValue (juce::String()));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return osc::Server::getInstance()->isStarted(); }));
    auto& server = *osc::Server::getInstance();

    osc_test::UdpRemoteApp app;
    EXPECT_FALSE (server.offerClient ("127.0.0.1", app.getPort(), "app", osc_test::udpType)) << "not allowed yet: it waits";
    ASSERT_TRUE (server.acceptClient ("127.0.0.1", app.getPort()));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return manager.copyValue (Ids::allowedSenders).toString() == "127.0.0.1"; }));
    // If storing the list did cause a restart, it would be waiting in the queue: the messages are
    // run so that the checks below come after it.
    test_support::runPostedMessages();

    EXPECT_TRUE (server.hasClient ("127.0.0.1", app.getPort())) << "storing the allow-list does not restart the server";
    EXPECT_TRUE (answersPing (app, port, "accepted"));
}

// A remote app that stopped reading leaves the server's sends waiting for room: a change of the
// remote-control settings, which stops and starts the server on the message thread, never waits
// for them, and the server comes up again on the new port.
TEST_F (ControllerServicesTest, ASettingsChangeNeverWaitsForAPeerThatReadsNothing)
{
    start();
    enableOnFreePort();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return osc::Server::getInstance()->isStarted(); }));
    auto& server = *osc::Server::getInstance();
    ASSERT_TRUE (server.addClient ("127.0.0.1", 1, "app", osc_test::tcpType));

    osc_test::TcpRemoteApp reader (server.getSettings().tcpPort, "127.0.0.1", 4096);
    ASSERT_TRUE (reader.connected);
    // One full round trip shows that the connection works in both directions before the app stops
    // reading.
    ASSERT_TRUE (reader.send ({ "/ping", { osc::Argument::string ("reader") } }));
    ASSERT_TRUE (reader.receive().has_value());

    // Far more than both socket buffers hold, and the app reads no more.
    const auto text = juce::String::repeatedString ("x", 64 * 1024);
    // The strings come to 256 times 65536 characters, 16 MiB of text in all.
    for (int i = 0; i < 256; ++i)
        server.sendString ("Big" + juce::String (i), text, -1);
    // Unread bytes at the app show that the flood has reached it and that nobody is taking it in.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reader.getUnreadBytes() >= 2048; }, 20000));

    // The meter starts before the setting changes, so the stop and the start of the server both
    // fall within what it measures.
    test_support::StallMeter meter (10);
    const int moved = osc_test::findFreePort();
    manager.setValue (Ids::udpPort, PropertyValue (moved));
    // Both conditions are needed, as the server is stopped in between. The reference stays good
    // because the restart keeps the same server object.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server.getSettings().udpPort == moved && server.isStarted(); }, 20000));
    // Without a gap measured at all, the limit below would be met by a meter that had not yet run.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return meter.getLongestGapMs() > 0.0; }, 20000));
    EXPECT_LT (meter.getLongestGapMs(), test_support::promptMs);

    osc_test::UdpRemoteApp app;
    EXPECT_TRUE (answersPing (app, moved, "moved"));
}

TEST (OscListener, ALeftOverListenerDoesNotMakeTheServerAgain)
{
    // Making the listener makes the server too. The two are then deleted in the reverse of the
    // usual order, and the listener's destructor must not ask for the server in a way that creates
    // it.
    auto listener = std::make_unique<marlowfen_engine::Osc>();
    ASSERT_NE (osc::Server::getInstanceWithoutCreating(), nullptr);
    osc::Server::deleteInstance();
    listener.reset();
    EXPECT_EQ (osc::Server::getInstanceWithoutCreating(), nullptr);
}

TEST (RemoteControlSettings, HandEditedValuesFallBackToSafeOnes)
{
    // The values are given as text, ports included, as they would stand in a settings file changed
    // by hand.
    struct Case
    {
        const char* address;
        const char* udpPort;
        const char* senders;
        const char* expectedAddress;
        int expectedUdpPort;
        juce::StringArray expectedSenders;
    };

    const Case cases[] = {
        { "127.0.0.1", "9100", "10.0.0.2", "127.0.0.1", 9100, { "10.0.0.2" } },
        { "192.168.1.20", "65535", " 10.0.0.2 , 10.0.0.3,10.0.0.2", "192.168.1.20", 65535, { "10.0.0.2", "10.0.0.3" } },
        { "127.0.0.1 junk", "9100x", "junk 10.0.0.2,10.0.0.2 junk", "127.0.0.1", 9002, {} },
        { "1.2.3", "0", "1.2.3.4.5", "127.0.0.1", 9002, {} },
        { "999.0.0.1", "65536", "256.1.1.1,-1.0.0.0", "127.0.0.1", 9002, {} },
        { "", "-1", ",,,", "127.0.0.1", 9002, {} },
        { "localhost", "99999999999999999999", "host.example", "127.0.0.1", 9002, {} },
        { "1.2.3.4\n", "nan", "1.2.3.4\n", "127.0.0.1", 9002, { "1.2.3.4" } },
    };

    for (const auto& c : cases)
    {
        // A new manager for each case keeps one row's values from showing through in the next.
        settings::SettingsManager manager;
        Ids provider;
        manager.addProvider (provider);
        manager.setValue (Ids::bindAddress, PropertyValue (juce::String (c.address)));
        manager.setValue (Ids::udpPort, PropertyValue (juce::String (c.udpPort)));
        manager.setValue (Ids::allowedSenders, PropertyValue (juce::String (c.senders)));

        const auto read = Ids::read (manager);
        EXPECT_EQ (read.bindAddress, c.expectedAddress) << c.address;
        EXPECT_EQ (read.udpPort, c.expectedUdpPort) << c.udpPort;
        // Neither the TCP port nor the switch is set by any case, so these two checks see the
        // defaults.
        EXPECT_EQ (read.tcpPort, 9004);
        EXPECT_EQ (read.allowedSenders, c.expectedSenders) << c.senders;
        EXPECT_FALSE (read.enabled);
    }
}

} // namespace controller_services_test
