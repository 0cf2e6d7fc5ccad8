#include "control/ControlCenter.h"
#include "control/StateChangeListener.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/setup/MidiSetup.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/midi/Pads.h"
#include "mapping/ChipPinListener.h"
#include "mapping/control/ControllerFactory.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>

namespace midi_setup_test
{

using juce::MidiMessage;
using midi::MidiEvent;

class MidiSetupTest : public ::testing::Test
{
protected:
    MidiSetupTest()
    {
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
    }

    /** A device with an input and an output of the same hardware. */
    std::pair<juce::String, juce::String> plug (const juce::String& name)
    {
        const auto group = "hw-" + juce::String (++devicesMade);
        return { devices.plugInput (name, group), devices.plugOutput (name + " out", group) };
    }

    void map (midi::MidiControllerMapping& mapping, const control::ControlAddress& target, const MidiEvent& event, const char* preset)
    {
        control::EventMapping entry;
        entry.addCommand (control::ControlCommand (target));
        entry.addEvent (new MidiEvent (event));
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (preset));
        ASSERT_TRUE (mapping.getEventMappingSet().addMapping (entry, settings, -1));
    }

    /** The device's fader 7 shows the level. */
    void showLevelOnFader (midi::MidiControllerMapping& mapping)
    {
        midi::MidiSequence fader;
        fader.addEvent ({ MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), true }, 0);
        mapping.getOutputMappingSet().setEntry (pads.level, {}, true, fader, {});
    }

    /** Scans and lets the new names reach the setup, and the states each new mapping's output is
        shown once it is open reach the mappings: a test's own lamps come after those. */
    void scan()
    {
        inputs.scan();
        test_support::runPostedMessages();
        // A new mapping asks for the states from inside the names' message, after the first run's
        // marker: the second run lets the request go out.
        test_support::runPostedMessages();
        waitForPostedStates();
    }

    /** Waits until every state posted so far has been delivered, as states are delivered in order. */
    void waitForPostedStates()
    {
        struct Marker : control::StateChangeListener
        {
            explicit Marker (const control::ControlState& s) : sent (s) {}
            void stateChanged (const control::ControlState& state) override { seen = seen || (state.address == sent.address && state.value == sent.value); }
            const control::ControlState sent;
            std::atomic<bool> seen { false };
        } marker (control::ControlState (pads.title, control::ControlValue::string ("marker " + juce::String (++markers))));

        centre.addListener (&marker);
        centre.postControlState (marker.sent);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return marker.seen.load(); }));
        centre.removeListener (&marker);
    }

    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    midi_test::Pads pads;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    int devicesMade = 0;
    int markers = 0;
};

TEST_F (MidiSetupTest, APluggedDeviceGetsAMappingThatSurvivesUnplugging)
{
    midi::MidiSetup setup (inputs, centre);
    inputs.setAutoOpen (true);
    auto [input, output] = plug ("Pad");
    scan();
    ASSERT_EQ (setup.getNumMappings(), 1);
    const auto mapping = setup.getMapping (0);
    EXPECT_TRUE (mapping->isPlugged());
    EXPECT_TRUE (mapping->isOutputOpen());
    map (*mapping, pads.play, MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)), "Holder Button");

    devices.send (input, MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pads.playing; }));

    devices.unplug (input);
    devices.unplug (output);
    scan();
    EXPECT_FALSE (mapping->isPlugged());
    EXPECT_EQ (setup.getNumMappings(), 1);

    std::tie (input, output) = plug ("Pad");
    scan();
    EXPECT_EQ (setup.getMapping (0), mapping);
    EXPECT_TRUE (mapping->isPlugged());
    devices.send (input, MidiMessage::noteOn (1, 36, (std::uint8_t) 0));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! pads.playing; }));
}

// A device plugged in shows where the program stands at once, rather than once each control next
// changes: its new mapping is shown the states after the setup holds it, which feeds it.
TEST_F (MidiSetupTest, APluggedDeviceShowsTheStatesAtOnce)
{
    midi::MidiSetup setup (inputs, centre);
    setup.setMappingFactory ([this] {
        core::Ref<midi::MidiControllerMapping> mapping (new midi::MidiControllerMapping (centre, inputs));
        showLevelOnFader (*mapping);
        return mapping;
    });
    inputs.setAutoOpen (true);
    const auto shownLevel = [&] (const juce::String& output) {
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! devices.getSent (output).empty(); }));
        return devices.getSent (output).empty() ? -1 : devices.getSent (output)[0].getControllerValue();
    };

    pads.levelValue = 1.0;
    auto [input, output] = plug ("Pad");
    scan();
    EXPECT_EQ (shownLevel (output), 127);

    // Plugged back, its mapping kept: the level as it stands now.
    devices.unplug (input);
    devices.unplug (output);
    scan();
    pads.levelValue = 0.0;
    std::tie (input, output) = plug ("Pad");
    scan();
    EXPECT_EQ (shownLevel (output), 0);
}

TEST_F (MidiSetupTest, TheLimitCountsMappingsExactly)
{
    midi::MidiSetup setup (inputs, centre, 2);
    inputs.setAutoOpen (true);

    const auto a = plug ("A");
    plug ("B");
    plug ("C");
    scan();
    EXPECT_EQ (setup.getNumMappings(), 2);
    EXPECT_EQ (setup.getMappingOfDevice ("C"), nullptr);

    // A goes for good: its place goes to the device left out.
    devices.unplug (a.first);
    setup.removeMapping (setup.getMappingOfDevice ("A"));
    scan();
    EXPECT_EQ (setup.getNumMappings(), 2);
    EXPECT_NE (setup.getMappingOfDevice ("C"), nullptr);
}

// A fader on one controller moves the level: the other controller's motor fader follows, the
// moved one gets no echo of its own value.
TEST_F (MidiSetupTest, EchoesAreFilteredPerDevice)
{
    midi::MidiSetup setup (inputs, centre);
    inputs.setAutoOpen (true);
    const auto a = plug ("A");
    const auto b = plug ("B");
    const auto inputA = a.first, outputA = a.second, outputB = b.second;
    scan();
    ASSERT_EQ (setup.getNumMappings(), 2);

    for (const auto* name : { "A", "B" })
    {
        const auto mapping = setup.getMappingOfDevice (name);
        map (*mapping, pads.level, MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), "Direct Fader/Knob");
        showLevelOnFader (*mapping);
    }

    devices.send (inputA, MidiMessage::controllerEvent (1, 7, 127));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! devices.getSent (outputB).empty(); }));
    EXPECT_EQ (devices.getSent (outputB)[0].getControllerValue(), 127);

    // A marker through A's output proves its echo would have come by now.
    pads.setTitle ("marker");
    setup.getMappingOfDevice ("A")->getOutputMappingSet().getOutputPin().addMessage (MidiMessage::noteOn (1, 1, (std::uint8_t) 1));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! devices.getSent (outputA).empty(); }));
    ASSERT_EQ (devices.getSent (outputA).size(), 1u);
    EXPECT_TRUE (devices.getSent (outputA)[0].isNoteOn());
}

// A slot restored at start replaces the mapping the scan made for its device, without a change
// signal; the status strip reads what is open.
TEST_F (MidiSetupTest, ARestoredSlotReplacesTheScannedMapping)
{
    midi::MidiSetup setup (inputs, centre);
    inputs.setAutoOpen (true);
    plug ("Pad");
    scan();
    const auto scanned = setup.getMappingOfDevice ("Pad");
    ASSERT_NE (scanned, nullptr);

    bool inputOpen = false, outputOpen = false;
    setup.getDeviceStatus ("Pad", inputOpen, outputOpen);
    EXPECT_TRUE (inputOpen && outputOpen);
    setup.getDeviceStatus ("Gone", inputOpen, outputOpen);
    EXPECT_FALSE (inputOpen || outputOpen);

    auto fired = 0;
    struct Counter : mapping::ChipPinListener
    {
        explicit Counter (int& c) : count (c) {}
        void pinChanged (mapping::ChipPin*) override { ++count; }
        int& count;
    } counter (fired);
    setup.getChangeTrigger().addListener (&counter);

    const auto restored = setup.createMapping();
    restored->getInputDeviceNamePin().set ("Pad");
    setup.removeMappingOfDevice (restored);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (setup.getNumMappings(), 0);
    EXPECT_EQ (fired, 0);

    setup.addMapping (restored);
    EXPECT_EQ (fired, 0); // added: the signal comes once the message loop runs
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return fired == 1; }));
    EXPECT_EQ (setup.getMappingOfDevice ("Pad"), restored);

    // A mapping without a device name removes nothing.
    setup.removeMappingOfDevice (setup.createMapping());
    EXPECT_EQ (setup.getNumMappings(), 1);
    setup.getChangeTrigger().removeListener (&counter);
}

// Mappings read before their control was registered take effect once it is.
TEST_F (MidiSetupTest, PendingMappingsResolveWhenTheirControlsExist)
{
    control_test::HandMadeAliases aliases;
    centre.setAliasTranslator (&aliases);
    midi::MidiSetup setup (inputs, centre);
    inputs.setAutoOpen (true);
    const auto [input, output] = plug ("Pad");
    scan();
    const auto mapping = setup.getMappingOfDevice ("Pad");
    mapping->getEventMappingSet().setPresetRegistry (&presets);
    const juce::String document = R"(<main><version major="1" minor="0"/><controller kind="midi"><id ID="7"/><properties Model="Pad"/><icon Data=""/>)"
                                  R"(<mappings><input-mappings><mapping><events><midi type="Note" parameter="0x24" channel="1" value="1"/></events>)"
                                  R"(<controls><control alias="later.play"/></controls><preset name="Holder Button"/></mapping></input-mappings>)"
                                  R"(<output-mappings/></mappings></controller></main>)";
    const auto controller = control::ControllerFactory::getInstance()->createBuiltinController (document.toRawUTF8(), document.getNumBytesAsUTF8());
    ASSERT_NE (controller, nullptr);
    mapping->setController (controller);

    aliases.addAlias ("later.play", pads.play);
    setup.resolvePendingMappings();
    devices.send (input, MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pads.playing; }));
    centre.setAliasTranslator (nullptr);
}

TEST_F (MidiSetupTest, EveryDeviceHearsItsShutdown)
{
    const auto [input, output] = plug ("Pad");
    {
        midi::MidiSetup setup (inputs, centre);
        inputs.setAutoOpen (true);
        scan();
        ASSERT_EQ (setup.getNumMappings(), 1);
        midi::MidiSequence off;
        off.addEvent ({ MidiEvent (MidiMessage::allNotesOff (1)), false }, 0);
        setup.getMapping (0)->getOutputMappingSet().setDeviceEvent ("Shutdown", off);
    }

    ASSERT_EQ (devices.getSent (output).size(), 1u);
    EXPECT_TRUE (devices.getSent (output)[0].isAllNotesOff());
}

} // namespace midi_setup_test
