/*
 * Sends single MIDI notes into mappings made from built-in presets and checks the control commands
 * that come out. The fixture registers the presets, builds a mapping from a list of notes and a
 * preset name, and passes it a callback that appends to one shared vector. Tests then either feed
 * an event and read that vector, or probe an event and read the returned command.
 */
#include "midi/mapping/MidiMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"

#include <gtest/gtest.h>

namespace midi_mapping_test
{

using juce::MidiMessage;
using midi::MidiEvent;

/** What the set hears from a mapping. */
struct Dispatched
{
    // Static, because the mapping is given a plain function and an untyped pointer. The cast holds
    // only while the pointer passed next to it is that of a Dispatched, as in mappingOf.
    static void take (const control::ControlCommand& command, void* self) { static_cast<Dispatched*> (self)->commands.push_back (command); }
    std::vector<control::ControlCommand> commands;
};

class MidiMappingTest : public ::testing::Test
{
protected:
    MidiMappingTest()
    {
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
    }

    mapping::PresetSettings settingsOf (const char* preset, mapping::PresetSettings::Parameters parameters = {})
    {
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (preset));
        settings.setParameters (parameters);
        return settings;
    }

    /** A mapping of the notes (channel 1) to the target, with the preset. */
    core::Ref<midi::MidiMapping> mappingOf (std::initializer_list<int> notes, const char* preset)
    {
        control::EventMapping entry;
        // The command carries an address and no action: the actions the tests see, such as
        // SetLogic(true) or Trigger, come from the preset.
        entry.addCommand (control::ControlCommand (target));

        // Events go in by list order, repeats included, since the position of a note decides which
        // preset input it reaches.
        for (const auto note : notes)
            entry.addEvent (new MidiEvent (MidiMessage::noteOn (1, note, (std::uint8_t) 100)));

        return midi::MidiMapping::build (entry, settingsOf (preset), &Dispatched::take, &heard);
    }

    static MidiEvent press (int note) { return MidiEvent (MidiMessage::noteOn (1, note, (std::uint8_t) 100)); }
    static MidiEvent release (int note) { return MidiEvent (MidiMessage::noteOff (1, note, (std::uint8_t) 0)); }

    const control::ControlAddress target { control::FamilyIndex (5), control::DeviceIndex (1), control::ControlIndex (3) };
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    Dispatched heard;
};

TEST_F (MidiMappingTest, AnEventGoesToTheInputOfTheFirstEventWithItsKey)
{
    // The preset has one event input: an event that falls to a second input goes nowhere.
    struct Case
    {
        std::initializer_list<int> notes;
        int pressed;
        bool heard;
    };

    // With { 37, 36, 36 } the first event that has the key of note 36 is the second in the list,
    // so the press falls to a second input, which the preset lacks, and nothing is heard.
    const Case cases[] = {
        { { 36 }, 36, true },
        { { 36 }, 40, true }, // the only event takes whatever the set hands on
        { { 36, 37 }, 36, true },
        { { 36, 37 }, 37, false },
        { { 36, 36 }, 36, true }, // listed twice: the first is the input
        { { 37, 36, 36 }, 36, false },
    };

    for (const auto& c : cases)
    {
        // The recorder is shared by the cases: a command left from an earlier one would make a
        // silent case look heard.
        heard.commands.clear();
        const auto mapping = mappingOf (c.notes, "Holder Button");
        ASSERT_NE (mapping, nullptr);
        mapping->feed (press (c.pressed));
        EXPECT_EQ (! heard.commands.empty(), c.heard) << "note " << c.pressed << " to a mapping of " << c.notes.size() << " events";

        for (const auto& command : heard.commands)
            EXPECT_EQ (command.toString(), "@ctl[0x5][0x1][][0x3] .= SetLogic(true)");
    }
}

TEST_F (MidiMappingTest, AProbeDispatchesNothingAndLeavesTheDispatchInPlace)
{
    const auto mapping = mappingOf ({ 36 }, "Trigger Button");
    ASSERT_NE (mapping, nullptr);

    const auto probed = mapping->probe (press (36));
    EXPECT_TRUE (probed.getAddress() == target);
    EXPECT_EQ (probed.getAction().toString(), "Trigger");
    EXPECT_TRUE (heard.commands.empty());

    // A release the trigger ignores: the empty command.
    const auto ignored = mapping->probe (release (36));
    EXPECT_FALSE (ignored.getAddress().isValid());
    EXPECT_EQ (ignored.toString(), control::ControlCommand().toString());
    EXPECT_TRUE (heard.commands.empty());

    // Neither probe left anything in the recorder, so this one press must bring the count to
    // exactly one.
    mapping->feed (press (36));
    ASSERT_EQ (heard.commands.size(), 1u) << "the set's dispatch is back";
    EXPECT_EQ (heard.commands.front(), probed);
    // A finished command can also be dispatched without an event, which takes the count from one
    // to two.
    mapping->dispatch (probed);
    EXPECT_EQ (heard.commands.size(), 2u);
}

TEST_F (MidiMappingTest, TheSamePresetTakesNewParametersAnotherPresetIsBuiltAnew)
{
    const auto mapping = mappingOf ({ 36 }, "Holder Button");
    ASSERT_NE (mapping, nullptr);
    mapping->setName ("Big pad");

    // Without the parameter a press gives SetLogic(true); inverted it gives SetLogic(false). The
    // name set before must survive the rebuild.
    ASSERT_TRUE (mapping->rebuild (settingsOf ("Holder Button", { { "invert", { { "on", "on" } } } })));
    EXPECT_EQ (mapping->getName(), "Big pad");
    EXPECT_EQ (mapping->probe (press (36)).getAction().toString(), "SetLogic(false)") << "inverted";

    ASSERT_TRUE (mapping->rebuild (settingsOf ("Trigger Button")));
    EXPECT_EQ (mapping->getSettings().getPreset(), presets.findByName ("Trigger Button"));
    EXPECT_EQ (mapping->probe (press (36)).getAction().toString(), "Trigger");
    // The release separates the probed press from the fed one. The count of one below also shows
    // that the release dispatches nothing.
    mapping->feed (release (36));
    mapping->feed (press (36));
    ASSERT_EQ (heard.commands.size(), 1u) << "the new graph dispatches to the set";
    EXPECT_TRUE (heard.commands.front().getAddress() == target);

    // Settings that name no MIDI preset change nothing.
    EXPECT_FALSE (mapping->rebuild (mapping::PresetSettings()));
    EXPECT_EQ (mapping->getSettings().getPreset(), presets.findByName ("Trigger Button"));
    mapping->feed (release (36));
    EXPECT_EQ (mapping->probe (press (36)).getAction().toString(), "Trigger");
}

} // namespace midi_mapping_test
