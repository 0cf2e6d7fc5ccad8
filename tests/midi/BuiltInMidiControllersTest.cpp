#include "control/ControlCenter.h"
#include "mapping/control/ControllerFactory.h"
#include "midi/controllers/MidiControllerList.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/setup/MidiSetup.h"
#include "tests/midi/GridPad.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace built_in_midi_controllers_test
{

using juce::MidiMessage;
using midi::MidiEvent;

/** The messages a pin sends, as "90 51 15" texts, once the message thread delivered them. */
struct Capture : mapping::Chip
{
    // The pin already exists here, since its member initialiser runs before the constructor body.
    Capture() { addInput ("midiBuffer", input, {}); }

    void process (mapping::ChipPin*) override
    {
        // One call may bring several messages, and each becomes an entry of its own. The hex text
        // comes in lower case with blanks between the bytes, so it is raised to match expectations
        // such as "90 3C 7F".
        for (const auto metadata : input->getBuffer())
            sent.add (juce::String::toHexString (metadata.data, metadata.numBytes).toUpperCase());
    }

    midi::MidiBufferPin* const input = new midi::MidiBufferPin (this);
    juce::StringArray sent;
};

juce::String modelOf (const control::Controller& controller)
{
    return controller.getDocument().getInfo().getProperty (control::ControllerInfo::model);
}

class BuiltInMidiControllersTest : public ::testing::Test
{
protected:
    BuiltInMidiControllersTest()
    {
        // Documents name their presets: the process-wide registry must hold them.
        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            // The registry outlives a single test, so only the first fixture to find it empty
            // fills it; later ones reuse the presets.
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }

        centre.setAliasTranslator (&aliases);
        centre.addControllable (pad);
        centre.setFirstCommandTarget (&pad);
        pad.addAliases (aliases);
        midi::createMidiControllerList (midi::getBuiltInMidiControllers(), false);
    }

    ~BuiltInMidiControllersTest() override
    {
        // The translator is taken back in the body because the aliases are declared after the
        // centre and so are destroyed before it; the centre would otherwise hold a dangling
        // pointer.
        midi::deleteMidiControllerList();
        centre.setAliasTranslator (nullptr);
    }

    // Returns the first controller whose model text is exactly equal, or null when there is none,
    // which the caller has to check.
    core::Ref<control::Controller> builtIn (const juce::String& model) const
    {
        for (int i = 0; i < midi::midiControllerList->size (true); ++i)
            if (const auto controller = midi::midiControllerList->getController (i); modelOf (*controller) == model)
                return controller;

        return {};
    }

    midi::FakeMidiDevices devices;
    // Built on the fake devices, so it has to stay declared after them.
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    control_test::HandMadeAliases aliases;
    // Column 1, row 1: its aliases are "fam(PadColumn1)[0x1].State" and ".PadState", and
    // "fam(Column)[0x1].ColumnVolume" for the fader.
    midi_test::GridPad pad { 1, 1 };
};

TEST_F (BuiltInMidiControllersTest, TheListFindsTheControllerMeantForADevice)
{
    ASSERT_NE (midi::midiControllerList, nullptr);
    juce::StringArray models;

    for (int i = 0; i < midi::midiControllerList->size (true); ++i)
        models.add (modelOf (*midi::midiControllerList->getController (i)));

    // The order matters as well as the names: the next test relies on Base II being at index 3.
    EXPECT_EQ (models.joinIntoString (", "), "APC40, APC40 mkII, APC MINI, Base II, Launchpad MK2");

    // A null model means that no controller may be found. It turns into an empty string below, the
    // same text a failed lookup gives.
    const std::pair<const char*, const char*> cases[] = {
        { "Launchpad MK2 MIDI 1", "Launchpad MK2" },
        { "  APC MINI MIDI 1 ", "APC MINI" },          // blanks around the name do not count
        { "APC40 mkII MIDI 1 (2)", "APC40 mkII" },     // a second device of the same kind
        { "Akai APC40 MIDI 1", "APC40" },
        { "Akai APC40 MIDI 1 (x)", nullptr },          // not a repeat number
        { "APC40 mkII MIDI 1 (2) (3)", nullptr },
        { "Launchpad MK2", nullptr },
        { "", nullptr },
    };

    for (const auto& [device, model] : cases)
    {
        const auto found = midi::midiControllerList->findByDeviceName (device);
        EXPECT_EQ (found != nullptr ? modelOf (*found) : juce::String(), juce::String (model)) << device;
    }
}

TEST_F (BuiltInMidiControllersTest, AddedControllersGoNextToTheirModelWithAnIdOfTheirOwn)
{
    const auto entries = midi::getBuiltInMidiControllers();
    // Entry 3 is Base II. The copy takes index 3 and pushes the existing one to 4, so both have
    // the same model but must differ in document id.
    const auto added = midi::addMidiControllers ({ entries[3] }, false);
    ASSERT_EQ (added.size(), 1u);
    EXPECT_EQ (midi::midiControllerList->indexOf (added[0].get()), 3);
    EXPECT_NE (added[0]->getDocument().getId(), midi::midiControllerList->getController (4)->getDocument().getId());
    EXPECT_EQ (modelOf (*midi::midiControllerList->getController (4)), "Base II");

    midi::removeMidiControllers (added);
    EXPECT_EQ (midi::midiControllerList->indexOf (added[0].get()), -1);
    EXPECT_EQ (midi::midiControllerList->size (true), 5);

    // Without a list, adding gives back an empty result. The fixture's destructor then deletes the
    // list a second time, so deleting must be harmless when there is none.
    midi::deleteMidiControllerList();
    EXPECT_TRUE (midi::addMidiControllers ({ entries[0] }, false).empty());
}

// Each document, attached to a device's mapping, plays the top-left pad of the grid from its
// element, lights the element by the pad's state, and moves the first column's fader.
TEST_F (BuiltInMidiControllersTest, EveryBuiltInControllerPlaysAPadAndLightsIt)
{
    struct Case
    {
        const char* model;
        const char* device;
        MidiMessage press;
        // The expected lamp messages for pad states 3 and 1, in the order in which the test feeds
        // them.
        const char* lampPlaying;
        const char* lampLoaded;
        std::optional<MidiMessage> fader;
    };

    // Each lamp answers on the note that was pressed: note 56 is 0x38, so APC MINI expects "90 38
    // 01" while playing and "90 38 05" when loaded.
    const Case cases[] = {
        { "APC40", "Akai APC40 MIDI 1", MidiMessage::noteOn (1, 0x35, (std::uint8_t) 127), "90 35 01", "90 35 05", MidiMessage::controllerEvent (1, 7, 127) },
        { "APC40 mkII", "APC40 mkII MIDI 1", MidiMessage::noteOn (1, 32, (std::uint8_t) 127), "90 20 15", "90 20 0D", MidiMessage::controllerEvent (1, 7, 127) },
        { "APC MINI", "APC MINI MIDI 1", MidiMessage::noteOn (1, 56, (std::uint8_t) 127), "90 38 01", "90 38 05", MidiMessage::controllerEvent (1, 48, 127) },
        { "Base II", "Base II MIDI 1", MidiMessage::noteOn (1, 60, (std::uint8_t) 127), "90 3C 7F", "90 3C 40", MidiMessage::controllerEvent (1, 1, 127) },
        { "Launchpad MK2", "Launchpad MK2 MIDI 1", MidiMessage::noteOn (1, 81, (std::uint8_t) 127), "90 51 15", "90 51 0D", std::nullopt },
    };

    for (const auto& c : cases)
    {
        const auto controller = builtIn (c.model);
        ASSERT_NE (controller, nullptr) << c.model;
        EXPECT_EQ (controller->getDocument().getKind(), 1) << c.model;
        EXPECT_TRUE (controller->isBuiltin()) << c.model;
        EXPECT_EQ (midi::midiControllerList->findByDeviceName (c.device), controller) << c.model;
        // The same port through JACK: its own client's, or the sequencer's bridged.
        for (const auto& prefix : { juce::String ("pads:"), "a2j:" + juce::String (c.model) + " [24] (capture): " })
            EXPECT_EQ (midi::midiControllerList->findByDeviceName (prefix + c.device + " (2)"), controller) << prefix << c.device;
        EXPECT_EQ (midi::midiControllerList->findByDeviceName (juce::String (c.device) + ":other"), nullptr) << c.model;

        core::Ref<midi::MidiControllerMapping> mapping (new midi::MidiControllerMapping (centre, inputs));
        mapping->setController (controller);
        core::Ref<Capture> lamps (new Capture());
        mapping->getOutputMappingSet().getOutputPin().connect (lamps->input);
        auto& set = mapping->getEventMappingSet();

        set.processEvent (MidiEvent (c.press), false);
        EXPECT_TRUE (pad.playing) << c.model;
        // A note-on with velocity 0 counts as the release in MIDI, so the pad must stop.
        set.processEvent (MidiEvent (MidiMessage::noteOn (c.press.getChannel(), c.press.getNoteNumber(), (std::uint8_t) 0)), false);
        EXPECT_FALSE (pad.playing) << c.model;

        mapping->feedState (control::ControlState (pad.padState, control::ControlValue::integer (3)));
        mapping->feedState (control::ControlState (pad.padState, control::ControlValue::integer (1)));
        // The captured texts are complete only once the posted messages have run.
        ASSERT_TRUE (test_support::runPostedMessages());
        EXPECT_EQ (lamps->sent.joinIntoString (", "), juce::String (c.lampPlaying) + ", " + c.lampLoaded) << c.model;

        if (c.fader)
        {
            // The level starts at 0.0 and the fader sends a single 127. With take-over off, that
            // one jump must set the level to 1.0 at once.
            set.setTakeOverForAll (false);
            set.processEvent (MidiEvent (*c.fader), false);
            EXPECT_EQ (pad.level.load(), 1.0) << c.model;
        }

        mapping->getOutputMappingSet().getOutputPin().disconnect (lamps->input);
        // Back to zero, so that the next model's 1.0 can only come from its own fader.
        pad.level = 0.0;
    }
}

// A device the input manager opens gets a mapping with the controller meant for it.
TEST_F (BuiltInMidiControllersTest, ANewDeviceGetsItsController)
{
    // The setup exists before the scan opens the devices, and the posted messages must run before
    // its mappings are counted.
    midi::MidiSetup setup (inputs, centre);
    inputs.setAutoOpen (true);
    const auto input = devices.plugInput ("Launchpad MK2 MIDI 1", "hw-1");
    devices.plugInput ("Some Keyboard", "hw-2");
    inputs.scan();
    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_EQ (setup.getNumMappings(), 2);

    const auto launchpad = setup.getMappingOfDevice ("Launchpad MK2 MIDI 1");
    ASSERT_NE (launchpad, nullptr);
    ASSERT_NE (launchpad->getController(), nullptr);
    EXPECT_EQ (modelOf (*launchpad->getController()), "Launchpad MK2");
    // An unknown device still gets a mapping, but one without a controller.
    EXPECT_EQ (setup.getMappingOfDevice ("Some Keyboard")->getController(), nullptr);

    // Here the note enters at the device itself and passes through the opened input, whereas the
    // test above hands its events straight to the mapping set.
    ASSERT_TRUE (devices.send (input, MidiMessage::noteOn (1, 81, (std::uint8_t) 100)));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.playing.load(); }));
}

} // namespace built_in_midi_controllers_test
