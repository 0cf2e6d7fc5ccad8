/*
 * Feeds MIDI events into an event mapping set and compares what the pads log with the expected
 * text. A mapping joins a target control, an event and a preset; processEvent finds mappings by
 * the event's key, runs the preset's graph and sends the resulting command through the control
 * centre to the pads. Preset parameters are texts filed under object name and port name. The
 * table-driven tests clear the set before each case and empty the log by taking it, since
 * mappings, control values and log entries would otherwise carry over. Later tests cover indexes,
 * shared keys, layers, mirroring and fourteen-bit tables.
 */
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/event/MidiEventKey.h"
#include "midi/input/MidiIn.h"
#include "midi/mapping/MidiEventMappingSet.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/presets/MidiPreset.h"
#include "tests/midi/Pads.h"
#include "tests/support/MessageLoop.h"
#include "mapping/ChipPinListener.h"
#include "mapping/graph/SingleGraphPluginFactory.h"
#include "mapping/graph/XmlGraphReader.h"
#include "mapping/mapped/PluginHolder.h"

#include <gtest/gtest.h>

namespace midi_event_mapping_set_test
{

using namespace control;
using juce::MidiMessage;
using midi::MidiEvent;
using midi_test::Pads;

// A note-on with velocity 0 counts as a release in MIDI, so the tests write note (60, 0) to let a
// key go. The condition holds the modifier bits of the layer the note is played in; 0 is the plain
// layer.
MidiEvent note (int number, int velocity, std::uint32_t condition = 0)
{
    MidiEvent event (MidiMessage::noteOn (1, number, (std::uint8_t) velocity));
    event.setCondition (ModifierCondition (condition));
    return event;
}

// Gives each test a fresh centre, pads, preset registry and mapping set, with modifier channel 1
// as a logic channel for as long as the test lasts.
class MidiEventMappingSetTest : public ::testing::Test
{
protected:
    MidiEventMappingSetTest()
    {
        // The pads are both registered as controls and made the first command target, so the
        // commands the mappings send end up in their log.
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
        // Read before the next line overwrites it, so the destructor can put the old kind back.
        savedKind = ModifierCondition::getChannelKind (1);
        ModifierCondition::setChannelKind (1, ModifierCondition::logicChannel);
    }

    // The kinds are static and outlive the fixture; left changed, they would alter how later tests
    // in the same process read conditions.
    ~MidiEventMappingSetTest() override { ModifierCondition::setChannelKind (1, savedKind); }

    // The outer key of the parameters is an object in the preset's graph and the inner key one of
    // its ports, as in invert, on. Ports not named keep the template's value.
    mapping::PresetSettings settingsOf (const juce::String& presetName, mapping::PresetSettings::Parameters parameters = {})
    {
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (presetName));
        settings.setParameters (parameters);
        return settings;
    }

    // With an empty event list the entry names only its target, which is the form used to count,
    // fetch and remove mappings.
    static EventMapping entryOf (const ControlAddress& target, std::initializer_list<MidiEvent> events)
    {
        EventMapping entry;
        entry.addCommand (ControlCommand (target));

        for (const auto& event : events)
            entry.addEvent (new MidiEvent (event));

        return entry;
    }

    // Returns what addMapping returns, so callers can assert it. The index places the mapping
    // among those of the same target: 0 puts it before the ones already there.
    bool map (const ControlAddress& target, const MidiEvent& event, const juce::String& preset, mapping::PresetSettings::Parameters parameters = {}, int index = -1)
    {
        return set->addMapping (entryOf (target, { event }), settingsOf (preset, parameters), index);
    }

    // Passes false as the second argument, so mappings to ordinary controls act as well as those
    // to modifiers.
    void play (std::initializer_list<MidiEvent> events)
    {
        for (const auto& event : events)
            set->processEvent (event, false);
    }

    // The centre is declared before the set built on it, and so are the presets whose addresses
    // the mappings' settings keep. Members are destroyed in reverse order, so the set lets go of
    // its mappings while both still exist.
    ControlCenter centre;
    Pads pads;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    core::Ref<midi::MidiEventMappingSet> set { new midi::MidiEventMappingSet (centre) };
    int savedKind = 0;
};

TEST_F (MidiEventMappingSetTest, ButtonPresetsDriveTheirControls)
{
    struct Case
    {
        const char* preset;
        mapping::PresetSettings::Parameters parameters;
        std::vector<MidiEvent> events;
        const char* log;
    };

    // In the first case velocity 1 after the release is a full press and gives the second fire.
    // The inverted holder swaps its edges: the press stops the pad and the release plays it.
    const Case cases[] = {
        // A second press without release fires nothing; releases fire nothing.
        { "Trigger Button", {}, { note (60, 100), note (60, 90), note (60, 0), note (60, 1) }, "fire, fire" },
        { "Trigger Button", { { "metronom", { { "Repeat Time", "0" } } } }, { note (60, 100), note (60, 0) }, "fire" },
        { "Toggler Button", {}, { note (60, 100), note (60, 0), note (60, 100), note (60, 0) }, "play on, play off" },
        { "Toggler Button", { { "invert", { { "on", "on" } } } }, { note (60, 100), note (60, 0) }, "play on" },
        { "Holder Button", {}, { note (60, 100), note (60, 0) }, "play on, play off" },
        { "Holder Button", { { "invert", { { "on", "on" } } } }, { note (60, 100), note (60, 0) }, "play off, play on" },
    };

    for (const auto& c : cases)
    {
        // Without this, the mapping of the case before would answer the same note too. The pad is
        // stopped as well, so a toggler starts from off.
        set->clear();
        pads.playing = false;
        // Trigger Button needs a control that only fires; the other presets here switch a control
        // on and off.
        const auto target = juce::String (c.preset) == "Trigger Button" ? pads.fire : pads.play;
        // The velocity of the mapped note does not matter: keys leave it out, so one mapping hears
        // presses and releases alike.
        ASSERT_TRUE (map (target, note (60, 100), c.preset, c.parameters)) << c.preset;

        for (const auto& event : c.events)
            set->processEvent (event, false);

        EXPECT_EQ (pads.take(), c.log) << c.preset;
    }
}

// Controller 7 on channel 1 unless another number is given; the value comes first because most
// cases vary only that.
MidiEvent controller (int value, int number = 7) { return MidiEvent (MidiMessage::controllerEvent (1, number, value)); }

TEST_F (MidiEventMappingSetTest, FaderPresetsDriveTheirControls)
{
    struct Case
    {
        const char* preset;
        mapping::PresetSettings::Parameters parameters;
        std::vector<int> values;
        const char* log;
    };

    // A direct fader divides by 127, so 64 gives 0.5039. With centring on, 64 gives exactly 0.5
    // while 63 stays at 63 / 127, which is 0.4961. In the last case 100 and 10 both lie outside
    // the range 0 to 7, and with invert off both switch the loop on.
    const Case cases[] = {
        { "Direct Fader/Knob", {}, { 0, 127, 64 }, "level 0.0000, level 1.0000, level 0.5039" },
        { "Direct Fader/Knob", { { "invert", { { "on", "on" } } } }, { 0 }, "level 1.0000" },
        { "Direct Fader/Knob", { { "dispatch", { { "useCenteredCCandPW", "on" }, { "centerCCandPWvalueRange", "64 64" } } } }, { 64, 63 }, "level 0.5000, level 0.4961" },
        { "Trigger Fader/Knob", {}, { 10, 20, 90, 30 }, "fire, fire, fire" },
        { "Trigger Fader/Knob", { { "on-the-edge", { { "on", "on" } } } }, { 10, 20, 90, 30 }, "fire, fire" },
        { "Toggler Fader/Knob", {}, { 90, 10, 20, 90, 30 }, "loop on, loop off" },
        { "Toggler Fader/Knob", { { "invert", { { "on", "on" } } } }, { 90, 10, 20, 90, 30 }, "loop on" },
        { "Logic Fader/Knob", {}, { 100, 10 }, "loop on, loop off" },
        { "Holder Fader/Knob", {}, { 100, 10 }, "loop on, loop off" },
        { "Logic Fader/Knob", { { "range", { { "range begin", "0" }, { "range end", "7" } } }, { "invert", { { "on", "off" } } } }, { 100, 10 }, "loop on, loop on" },
    };

    for (const auto& c : cases)
    {
        set->clear();
        pads.looping = false;
        const auto name = juce::String (c.preset);
        // The first word of the preset's name picks the target: a level for direct faders, a
        // trigger for trigger faders and a switch for the rest.
        const auto target = name.startsWith ("Direct") ? pads.level : name.startsWith ("Trigger") ? pads.fire : pads.loop;
        ASSERT_TRUE (map (target, controller (0), c.preset, c.parameters)) << c.preset;

        for (const auto value : c.values)
            set->processEvent (controller (value), false);

        EXPECT_EQ (pads.take(), c.log) << c.preset;
    }
}

TEST_F (MidiEventMappingSetTest, ATriggerNoteFiresOncePerPress)
{
    ASSERT_TRUE (map (pads.fire, note (60, 1), "Trigger Note"));
    // The key is let go once by a note-on with velocity 0 and once by a true note-off; neither
    // fires, so two presses leave two entries.
    play ({ note (60, 100), note (60, 0), note (60, 90), MidiEvent (MidiMessage::noteOff (1, 60)) });
    EXPECT_EQ (pads.take(), "fire, fire");
}

// The value has fourteen bits, 0 to 16383, with the wheel at rest at 8192.
MidiEvent wheel (int value) { return MidiEvent (MidiMessage::pitchWheel (1, value)); }

// The wheel's value holds while it moves and springs back to 0 a timeout after the last message.
TEST_F (MidiEventMappingSetTest, ThePitchWheelHoldsItsValueThenSpringsBack)
{
    // Both times are set to 20, so the spring back comes well within the wait below.
    ASSERT_TRUE (map (pads.bend, wheel (0), "Pitch Wheel", { { "timeout", { { "Start Time", "20" }, { "Repeat Time", "20" } } } }));
    // The message loop does not run between these events, so the log holds just their three
    // values: full up, full down and centre.
    play ({ wheel (16383), wheel (0), wheel (8192) });
    EXPECT_EQ (pads.take(), "bend 1.00, bend -1.00, bend 0.00");

    // 12288 is 4096 above the centre, half of the 8192 steps on that side, hence a bend of 0.50.
    play ({ wheel (12288) });
    juce::String log;
    // Each poll empties the pads' log, so the pieces are gathered in one string. Checking only the
    // last piece would miss the 0.50 that came before the return to 0.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { log += pads.take() + ";"; return log.contains ("bend 0.00"); }));
    EXPECT_TRUE (log.startsWith ("bend 0.50")) << log;
}

TEST_F (MidiEventMappingSetTest, ThePolarWheelAddsItsValue)
{
    // Listens on the set's output pin to see which action is sent; the pads' log shows only what a
    // control made of it.
    struct Commands : mapping::ChipPinListener
    {
        // The cast holds because this listener is added to the output pin alone, and that pin
        // carries control commands.
        void pinChanged (mapping::ChipPin* pin) override { actions.add (static_cast<control::ControlCommandPin*> (pin)->getCommand().getAction().toString()); }
        juce::StringArray actions;
    } commands;

    set->getOutput ("output")->addListener (&commands);
    ASSERT_TRUE (map (pads.bend, wheel (0), "Polar Wheel"));
    play ({ wheel (16383), wheel (0) });
    // The listener is a local object and the set outlives it, so it is taken off before the
    // checks, where a failed ASSERT would leave the test early.
    set->getOutput ("output")->removeListener (&commands);
    ASSERT_EQ (commands.actions.size(), 2);
    EXPECT_TRUE (commands.actions[0].startsWith ("AddPolar")) << commands.actions[0];
}

// An endless knob: only its movement counts, read across the wrap from 127 to 0 and back.
TEST_F (MidiEventMappingSetTest, RelativeKnobsStepByTheirMovement)
{
    struct Case
    {
        mapping::PresetSettings::Parameters parameters;
        std::vector<int> values;
        const char* log;
    };

    // The size of a movement does not count: 120 to 127 and 2 to 5 are one step each, and 127 to 2
    // is one step forward across the wrap. A flush value of 5 makes each step 5, and a gate value
    // of 3 lets one step through for every three movements. Values of 0 and -7 act as 1.
    const Case cases[] = {
        { {}, { 1, 2, 3, 2 }, "count 1, count 2, count 3, count 2" },
        { {}, { 120, 127, 2, 5 }, "count 1, count 2, count 3, count 4" },
        { { { "sensitivity-gate", { { "flushValue", "5" } } } }, { 1, 2 }, "count 5, count 10" },
        { { { "invert", { { "on", "on" } } } }, { 1, 2 }, "count -1, count -2" },
        { { { "sensitivity-gate", { { "gateValue", "3" } } } }, { 1, 2, 3, 4, 5, 6 }, "count 1, count 2" },
        { { { "sensitivity-gate", { { "flushValue", "0" }, { "gateValue", "-7" } } } }, { 1 }, "count 1" },
    };

    for (const auto& c : cases)
    {
        set->clear();
        // The log shows the running count, not the step, so each case has to start from 0.
        pads.countValue = 0;
        ASSERT_TRUE (map (pads.count, controller (0), "Relative Integer Fader/Knob", c.parameters));

        for (const auto value : c.values)
            set->processEvent (controller (value), false);

        EXPECT_EQ (pads.take(), c.log);
    }
}

/** Logs what the centre's modifiers become. */
struct ModifierLog : control::Modifiable
{
    void modifierChanged (std::uint8_t channel, const ControlValue& value) override
    {
        entries.add ("M" + juce::String (channel) + "=" + value.toString());
    }

    // Hands the entries over and leaves an empty list, so the next call reports only later
    // changes.
    juce::String take() { return std::exchange (entries, {}).joinIntoString (", "); }
    juce::StringArray entries;
};

TEST_F (MidiEventMappingSetTest, DirectValueAndModifierButtonsSetTheirValues)
{
    // Channel 2 becomes a selector, which holds a layer number instead of on and off. The old kind
    // is kept because the fixture restores only channel 1.
    const auto savedSelector = ModifierCondition::getChannelKind (2);
    ModifierCondition::setChannelKind (2, ModifierCondition::selectorChannel);
    centre.defineModifier (2, "Layer", "Layer", ControlValue::Modifier);
    ModifierLog modifiers;
    centre.addModifiersListener (&modifiers);
    const ControlAddress layer (ModifierIndex (2));

    struct Case
    {
        const char* preset;
        // Chooses both the target, layer or pad, and the log that is compared afterwards.
        bool modifier;
        mapping::PresetSettings::Parameters parameters;
        std::vector<MidiEvent> events;
        const char* log;
    };

    const auto pressRelease = std::vector<MidiEvent> { note (60, 100), note (60, 0) };
    // The presets marked as Note are played by a controller here, with 100 as the press and 0 as
    // the release.
    const auto controllerPressRelease = std::vector<MidiEvent> { controller (100), controller (0) };
    // Stored values are held to the target's range: normal 7 becomes 1.0000, integer -300 becomes
    // -100 and modifier 9 becomes 7. The button presets send their value on the press, while
    // Direct Integer Trigger sends it on the release too, hence count 4 twice. A modifier is
    // logged only when it changes.
    const Case cases[] = {
        { "Direct Normal Button", false, {}, pressRelease, "level 1.0000" },
        { "Direct Normal Button", false, { { "action-0", { { "normal", "0.75" } } } }, pressRelease, "level 0.7500" },
        { "Direct Normal Button", false, { { "action-0", { { "normal", "7" } } } }, pressRelease, "level 1.0000" },
        { "Direct Integer Button", false, { { "action-0", { { "integer", "-3" } } } }, pressRelease, "count -3" },
        { "Direct Integer Button (as Note)", false, { { "action-0", { { "integer", "-300" } } } }, controllerPressRelease, "count -100" },
        { "Direct Integer Trigger", false, { { "action-0", { { "integer", "4" } } } }, pressRelease, "count 4, count 4" },
        { "Direct Modifier Button", true, { { "action-0", { { "modifier", "3" } } } }, pressRelease, "M2=3" },
        { "Modifier Holder Button", true, { { "modifier-value", { { "incoming", "4" } } } }, pressRelease, "M2=4, M2=0" },
        { "Modifier Holder Button", true, { { "modifier-value", { { "incoming", "4" } } }, { "invert", { { "on", "on" } } } }, pressRelease, "M2=4" }, // the press leaves the modifier at 0
        { "Modifier Toggler Button", true, { { "action-0", { { "modifier", "3" } } } }, { note (60, 100), note (60, 0), note (60, 100), note (60, 0) }, "M2=3, M2=0" },
        { "Modifier Holder Button (as Note)", true, { { "modifier-value", { { "incoming", "9" } } } }, controllerPressRelease, "M2=7, M2=0" },
        { "Direct Modifier Button (as Note)", true, { { "action-0", { { "modifier", "3" } } } }, controllerPressRelease, "M2=3" },
        { "Modifier Toggler Button (as Note)", true, { { "action-0", { { "modifier", "3" } } } },
          { controller (100), controller (0), controller (100), controller (0) }, "M2=3, M2=0" },
        // A modifier step sets the layer it names: the second press finds it there already.
        { "Inc.-Dec. Modifier Button", true, { { "action-0", { { "modifier", "2" } } } }, { note (60, 100), note (60, 0), note (60, 100), note (60, 0) }, "M2=2" },
        { "Inc.-Dec. Modifier Button (as Note)", true, { { "action-0", { { "modifier", "9" } } } },
          { controller (100), controller (0), controller (100), controller (0) }, "M2=7" },
    };

    for (const auto& c : cases)
    {
        set->clear();
        // The first event of the case is also the mapped one, so notes and controllers each get a
        // mapping of their own kind.
        ASSERT_TRUE (map (c.modifier ? layer : juce::String (c.preset).contains ("Normal") ? pads.level : pads.count,
                          c.events.front(), c.preset, c.parameters)) << c.preset;

        for (const auto& event : c.events)
            set->processEvent (event, false);

        EXPECT_EQ (c.modifier ? modifiers.take() : pads.take(), c.log) << c.preset;
        // Sets the layer back to 0 for the next case. After a case that ends with M2=3, the next
        // one setting 3 would change nothing and log nothing.
        centre.dispatchCommand (ControlCommand (layer, ControlAction (ControlAction::setModifierType, ControlValue::modifier (0))), {});
        // Throws away the entry that the reset itself may have made.
        modifiers.take();
    }

    // The centre belongs to the fixture and outlives this local log, so the log must be taken off
    // before the test returns.
    centre.removeModifiersListener (&modifiers);
    ModifierCondition::setChannelKind (2, savedSelector);
}

TEST_F (MidiEventMappingSetTest, StepPresetsStepTheirControls)
{
    struct Case
    {
        const char* preset;
        mapping::PresetSettings::Parameters parameters;
        std::vector<MidiEvent> events;
        const char* log;
    };

    const auto twoPresses = std::vector<MidiEvent> { note (60, 100), note (60, 0), note (60, 100), note (60, 0) };
    // Steps add to the control's present value: 1, 3 and 127 count as +1, +3 and -1 and give 1, 4
    // and 3. The normal knob moves a hundredth per unit, so 10 and then 126 give 0.10 and 0.08.
    // Integer Map spreads 0 to 127 over -100 to 100: 64 falls on 0.79, rounded to 1. A level
    // already at its limit is still logged for each press, and a factor of 0 acts as 1.
    const Case cases[] = {
        { "Inc.-Dec. Button", { { "action-0", { { "integer", "-3" } } } }, twoPresses, "count -3, count -6" },
        { "Inc.-Dec. Button (as Note)", {}, { controller (90), controller (0), controller (1) }, "count 1, count 2" },
        { "Inc.-Dec. Integer Trigger", { { "action-0", { { "integer", "2" } } } }, twoPresses, "count 2, count 4" },
        { "Normal Inc. Button", { { "add-normal-action", { { "normal", "0.25" } } } }, twoPresses, "level 0.2500, level 0.5000" },
        { "Normal Dec. Button", { { "sub-normal-action", { { "normal", "0.25" } } } }, twoPresses, "level 0.0000, level 0.0000" },
        { "Normal Inc. Trigger", { { "add-normal-action", { { "normal", "2" } } } }, twoPresses, "level 1.0000, level 1.0000" },
        { "Normal Dec. Trigger", { { "sub-normal-action", { { "normal", "0.25" } } } }, twoPresses, "level 0.0000, level 0.0000" },
        { "Polar Inc.-Dec. Button", { { "polar-action", { { "polar", "0.5" } } } }, twoPresses, "bend 0.50, bend 0.50" },
        // An endless knob sending 1..63 forward and 127..65 backward, one step per unit.
        { "Inc.-Dec. Integer Fader/Knob", {}, { controller (1), controller (3), controller (127) }, "count 1, count 4, count 3" },
        { "Inc.-Dec. Integer Fader/Knob", { { "step", { { "factor", "0" } } } }, { controller (2) }, "count 2" },
        { "Inc.-Dec. Normal Fader/Knob", {}, { controller (10), controller (126) }, "level 0.1000, level 0.0800" },
        { "Integer Map Fader/Knob", {}, { controller (0), controller (127), controller (64) }, "count -100, count 100, count 1" },
        { "Polar Inc.-Dec. Trigger", { { "polar-action", { { "polar", "0.5" } } } }, twoPresses, "bend 0.50, bend 0.50" }, // the bend has no value to add to
    };

    for (const auto& c : cases)
    {
        set->clear();
        // Count and level go back to 0, because the expected texts are totals and not single
        // steps.
        pads.countValue = 0;
        pads.levelValue = 0;
        const auto name = juce::String (c.preset);
        // Normal is looked for first, then Polar; a name with neither word steps the integer
        // count.
        const auto target = name.contains ("Normal") ? pads.level : name.contains ("Polar") ? pads.bend : pads.count;
        const auto& first = c.events.front();
        ASSERT_TRUE (map (target, first, c.preset, c.parameters)) << c.preset;

        for (const auto& event : c.events)
            set->processEvent (event, false);

        EXPECT_EQ (pads.take(), c.log) << c.preset;
    }
}

TEST_F (MidiEventMappingSetTest, TakeOverIsSwitchedForEveryDirectFader)
{
    // Switched on before the mappings are made, so the first fader event already meets it.
    centre.enableTakeOver();
    ASSERT_TRUE (map (pads.level, controller (0), "Direct Fader/Knob"));
    ASSERT_TRUE (map (pads.loop, controller (0, 8), "Holder Fader/Knob"));
    pads.setLevel (0.8);
    pads.take();

    // Taken over: the fader far below the level leaves it where it is.
    play ({ controller (10) });
    // 10 / 127 is about 0.08, far from the level of 0.8, so the fader has not picked the level up
    // yet.
    EXPECT_EQ (pads.levelValue, 0.8);

    // Reaches the mapping that already exists: the same fader position, ignored a moment ago, now
    // moves the level at once.
    set->setTakeOverForAll (false);
    play ({ controller (10) });
    EXPECT_NEAR (pads.levelValue, 10.0 / 127, 1e-6);

    set->setTakeOverForAll (true);
    // The jump left the level near 0.08, so it is raised again to be out of reach of 20 / 127,
    // about 0.16.
    pads.setLevel (0.8);
    play ({ controller (20) });
    EXPECT_EQ (pads.levelValue, 0.8);
    // The holder fader on controller 8 has no position to pick up, so it acts although take-over
    // is on.
    play ({ controller (100, 8) });
    EXPECT_TRUE (pads.looping);
}

// Each template is read whole: every object, port and connection it names exists.
TEST_F (MidiEventMappingSetTest, EveryBuiltInPresetBuildsItsWholeGraph)
{
    // Adding or removing a built-in preset means changing this number as well.
    EXPECT_EQ (presets.getNumPresets(), 44);

    for (int i = 0; i < presets.getNumPresets(); ++i)
    {
        const auto* preset = dynamic_cast<const midi::MidiPreset*> (presets.getPreset (i));
        ASSERT_NE (preset, nullptr);
        const auto text = preset->getGraphTemplate();
        const auto document = juce::parseXML (text);
        ASSERT_NE (document, nullptr) << preset->getName();

        graph::SingleGraphPluginFactory factory (&mapped::PluginHolder::getInstance().getPlugin ("midi"));
        graph::XmlGraphReader reader (factory);
        ASSERT_TRUE (reader.readText (text)) << preset->getName();
        // Counted against the plain XML: an object or connection that the reader dropped without
        // failing would leave the model smaller than its document.
        EXPECT_EQ (reader.getModel()->getNumObjects(), document->getChildByName ("objects")->getNumChildElements()) << preset->getName();
        EXPECT_EQ (reader.getModel()->getNumFlowConnections(), document->getChildByName ("flow-connections")->getNumChildElements()) << preset->getName();

        // Writes each port's own value once more; setPortValue returns false when the object has
        // no such port, which finds misspelt port names in a template.
        for (const auto* object : document->getChildByName ("objects")->getChildWithTagNameIterator ("object"))
            for (const auto* port : object->getChildWithTagNameIterator ("port"))
                EXPECT_TRUE (reader.getModel()->findObjectByName (object->getStringAttribute ("name"))
                                 ->setPortValue (port->getStringAttribute ("name"), port->getStringAttribute ("value"), false))
                    << preset->getName() << " " << object->getStringAttribute ("name") << "." << port->getStringAttribute ("name");

        // Each preset is mapped to the same controller and count, whatever kinds it is meant for,
        // because addMapping does not ask accepts. That question is left to whoever offers the
        // presets.
        ASSERT_TRUE (map (pads.count, controller (1), preset->getName())) << preset->getName();
        // The set is not cleared between rounds, so the mapping just made is the last in the list.
        const auto mapping = set->getMappings().back();
        // The settings keep the registry's own preset and not a copy, so the registry has to
        // outlive the mappings.
        EXPECT_EQ (mapping->getSettings().getPreset(), preset);
        EXPECT_NE (presets.findByName (preset->getName()), nullptr);
    }
}

TEST_F (MidiEventMappingSetTest, TheTriggerPresetFiresOncePerProgramChange)
{
    ASSERT_TRUE (map (pads.fire, MidiEvent (MidiMessage::programChange (1, 5)), "Trigger"));
    // A program change has no release, so the same program sent twice fires twice. Program 6 has
    // another key, as the program number is part of it, and finds no mapping.
    play ({ MidiEvent (MidiMessage::programChange (1, 5)), MidiEvent (MidiMessage::programChange (1, 5)), MidiEvent (MidiMessage::programChange (1, 6)) });
    EXPECT_EQ (pads.take(), "fire, fire");
}

TEST_F (MidiEventMappingSetTest, PresetsAcceptTheirMessagesAndControlKinds)
{
    const auto* trigger = dynamic_cast<const midi::MidiPreset*> (presets.findByName ("Trigger"));
    const auto* holder = dynamic_cast<const midi::MidiPreset*> (presets.findByName ("Holder Button"));
    ASSERT_TRUE (trigger != nullptr && holder != nullptr);
    // Both the message type and the kind of control must fit: a note fails on the first, and a
    // real value on the holder fails on the second.
    EXPECT_TRUE (trigger->accepts (MidiEvent (MidiMessage::programChange (1, 1)), ControlValue::Trigger));
    EXPECT_FALSE (trigger->accepts (note (1, 1), ControlValue::Trigger));
    EXPECT_FALSE (trigger->accepts (MidiEvent (MidiMessage::controllerEvent (1, 1, 1)), ControlValue::Trigger));
    EXPECT_TRUE (holder->accepts (MidiEvent (MidiMessage::noteOff (1, 1)), ControlValue::Logic));
    EXPECT_FALSE (holder->accepts (note (1, 1), ControlValue::Real));
    EXPECT_TRUE (holder->offersAutoMirror (true));
    EXPECT_FALSE (holder->offersAutoMirror (false));
    EXPECT_FALSE (trigger->offersAutoMirror (true));
    // Names are compared with case, and an unknown name gives null.
    EXPECT_EQ (presets.findByName ("holder button"), nullptr);
}

TEST_F (MidiEventMappingSetTest, StoredRepeatParametersStayInTheEditorsRanges)
{
    const auto* preset = dynamic_cast<const midi::MidiPreset*> (presets.findByName ("Trigger Button"));
    // The odd inputs are handled one by one: 0.001 and -5 rise to 1, the value that is not a
    // number is dropped, and ports or objects without a range pass through untouched.
    const auto limited = preset->limitParameters ({ { "metronom", { { "Repeat Time", "0.001" }, { "Start Time", "-5" }, { "Repeat Acceleration", "nan" },
                                                                    { "Other", "x" } } },
                                                    { "invert", { { "on", "on" } } } });
    const mapping::PresetSettings::Parameters expected { { "metronom", { { "Repeat Time", "1" }, { "Start Time", "1" }, { "Other", "x" } } },
                                                         { "invert", { { "on", "on" } } } };
    EXPECT_EQ (limited, expected);
    // A repeat time of exactly 0 is kept, unlike 0.001 above, which rises to 1. The start time
    // stops at 5000.
    EXPECT_EQ (preset->limitParameters ({ { "metronom", { { "Repeat Time", "0" }, { "Start Time", "1e9" } } } }).at ("metronom"),
               (mapping::PresetSettings::Ports { { "Repeat Time", "0" }, { "Start Time", "5000" } }));
    // An older file's first repeat of 0 waited the repeat time.
    EXPECT_EQ (preset->limitParameters ({ { "metronom", { { "Repeat Time", "250" }, { "Start Time", "0" } } } }).at ("metronom"),
               (mapping::PresetSettings::Ports { { "Repeat Time", "250" }, { "Start Time", "250" } }));
}

TEST_F (MidiEventMappingSetTest, TargetIndexesSharedKeysAndRemoval)
{
    ASSERT_TRUE (map (pads.play, note (60, 1), "Holder Button"));
    // Index 0 puts note 61 before note 60, so the play control now has note 61 at index 0 and note
    // 60 at index 1.
    ASSERT_TRUE (map (pads.play, note (61, 1), "Toggler Button", {}, 0));
    ASSERT_TRUE (map (pads.loop, note (60, 1), "Holder Button"));
    // Settings without a preset have no graph to run, and the mapping is refused.
    EXPECT_FALSE (set->addMapping (entryOf (pads.loop, { note (62, 1) }), mapping::PresetSettings(), -1));

    const auto playEntry = entryOf (pads.play, {});
    EXPECT_EQ (set->countMappings (playEntry), 2);
    // An index past the last mapping gives an empty name and no failure.
    EXPECT_EQ (set->getMappingName (playEntry, 5), "");

    // Works on a copy, as getMapping fills the entry with the event it finds and playEntry is
    // needed without events below.
    EventMapping first = playEntry;
    ASSERT_TRUE (set->getMapping (first, 0));
    EXPECT_EQ (midi::keyOf (*dynamic_cast<const MidiEvent*> (first.getFirstEvent())), midi::keyOf (note (61, 0)));

    ASSERT_TRUE (set->hasSharedEvents());
    // Note 60 drives both play and loop, and appears once however many mappings share it.
    ASSERT_EQ (set->getSharedEvents().size(), 1u);
    EXPECT_EQ (midi::keyOf (set->getSharedEvents()[0]), midi::keyOf (note (60, 0)));

    std::vector<std::pair<EventMapping, int>> found;
    ASSERT_TRUE (set->findMappingsOfEvent (note (60, 127), found));
    ASSERT_EQ (found.size(), 2u);
    // The second member is the index within the mapping's own target: note 60 is at index 1 of
    // play, behind note 61.
    EXPECT_EQ (found[0].second, 1);

    // Here -1 takes the last mapping of the target, note 60, so loop is left alone on that key and
    // nothing is shared any more.
    ASSERT_TRUE (set->removeMapping (playEntry, -1));
    EXPECT_FALSE (set->hasSharedEvents());
    EXPECT_EQ (set->countMappings (playEntry), 1);
    ASSERT_TRUE (set->removeMapping (playEntry, -1));
    EXPECT_EQ (set->countMappings (playEntry), 0);
    // Once the target has no mapping left, removing reports false.
    EXPECT_FALSE (set->removeMapping (playEntry, -1));

    // The loop mapping on the shared key still works after the others went.
    play ({ note (60, 100) });
    EXPECT_EQ (pads.take(), "loop on");
}

TEST_F (MidiEventMappingSetTest, UnmappingAnEventRemovesEveryMappingOfIt)
{
    for (const auto& target : { pads.play, pads.loop, pads.fire })
        map (target, note (60, 1), target == pads.fire ? "Trigger Button" : "Holder Button");

    map (pads.play, note (61, 1), "Holder Button");
    // Velocity 5 differs from the mapped velocity 1, yet all three mappings go, because the key
    // decides. Note 61 on the same play control stays.
    set->unmapEvent (note (60, 5));
    play ({ note (60, 100), note (61, 100) });
    EXPECT_EQ (pads.take(), "play on");
    EXPECT_EQ (set->getMappings().size(), 1u);
}

TEST_F (MidiEventMappingSetTest, AutoMirrorEntriesLiveWithTheirMappings)
{
    auto mirrored = settingsOf ("Holder Button");
    mirrored.setAutoMirrorMidiOut (true);
    ASSERT_TRUE (set->addMapping (entryOf (pads.play, { note (60, 1) }), mirrored, -1));
    ASSERT_TRUE (map (pads.loop, note (61, 1), "Holder Button"));
    // Only the mapping with the mirror setting has an entry; the plain loop mapping adds none.
    ASSERT_EQ (set->getAutoMirrorTable().size(), 1u);
    // The table is looked up by key, so a note with velocity 0 finds the entry made with velocity
    // 1.
    EXPECT_EQ (set->getAutoMirrorTable().at (midi::keyOf (note (60, 0))).target, pads.play);

    // Removing another mapping leaves this one's mirror.
    set->removeMapping (entryOf (pads.loop, {}), 0);
    EXPECT_EQ (set->getAutoMirrorTable().size(), 1u);
    set->removeMapping (entryOf (pads.play, {}), 0);
    EXPECT_TRUE (set->getAutoMirrorTable().empty());
}

TEST_F (MidiEventMappingSetTest, PriorityControlActsFirstOnPressAndLastOnRelease)
{
    map (pads.play, note (60, 1), "Holder Button");
    // Mapped after the play control on purpose: the order in the log must come from the priority
    // and not from the order of mapping.
    map (pads.priority, note (60, 1), "Holder Button");
    play ({ note (60, 100) });
    EXPECT_EQ (pads.take(), "hold on, play on");
    play ({ note (60, 0) });
    EXPECT_EQ (pads.take(), "play off, hold off");
}

TEST_F (MidiEventMappingSetTest, AProbedTriggerIsDispatchedWithoutRunningTheGraphTwice)
{
    map (pads.play, note (60, 1), "Holder Button");
    // A trigger on the priority control: its edge detector would swallow a second run of the press.
    set->addMapping (entryOf (pads.priority, { note (60, 1) }), settingsOf ("Toggler Button"), -1);
    play ({ note (60, 100), note (60, 0), note (60, 100) });
    // The toggler on the priority control acts on the two presses only, giving hold on and hold
    // off, and comes after play here, since a trigger is not put first as a held switch is.
    EXPECT_EQ (pads.take(), "play on, hold on, play off, play on, hold off");
}

TEST_F (MidiEventMappingSetTest, ModifierLayersFallBackToThePlainMapping)
{
    map (pads.play, note (60, 1), "Holder Button");
    // Bound to note 61 in the layer with condition bit 1, whereas note 60 above is mapped in the
    // plain layer.
    map (pads.loop, note (61, 1, 1), "Holder Button");
    // All three come in with bit 1 held. Note 60 has no mapping in that layer and falls back to
    // the plain one; note 61 is found directly.
    play ({ note (60, 100, 1), note (60, 0, 1), note (61, 100, 1) });
    EXPECT_EQ (pads.take(), "play on, play off, loop on");

    // Modifier mappings only: a plain mapping neither acts nor falls back.
    set->processEvent (note (60, 100, 1), true);
    // Even the loop mapping, whose note and layer both match, stays silent, as its target is a pad
    // and not a modifier.
    set->processEvent (note (61, 0, 1), true);
    EXPECT_EQ (pads.take(), "");
}

TEST_F (MidiEventMappingSetTest, FourteenBitTablesReachTheDevice)
{
    midi::FakeMidiDevices devices;
    // The device needs someone to deliver to, but this test only asks how it would build events.
    struct Ignore : midi::MidiInCallback { void handleIncomingEvent (const juce::String&, const MidiEvent&) override {} } ignore;
    midi::MidiIn device (devices, "Pad", ignore, true);
    const auto resolution = [&] (int channel, int number) { return device.makeEvent (MidiMessage::controllerEvent (channel, number, 1)).getResolution(); };

    set->applyFourteenBitTable (device);
    // A set without pairs of its own leaves the usual pairing in force, where controller n + 32 is
    // the low half of n: 39 belongs to 7.
    EXPECT_EQ (resolution (16, 39), MidiEvent::paired);

    set->addFourteenBitPair (3, 10, 20, false);
    set->addFourteenBitPair (17, 1, 2, false);
    set->applyFourteenBitTable (device);
    // The set's own pairs replace the usual ones: controller 20 is paired on channel 3 only, and
    // 39 on channel 16 is plain again.
    EXPECT_EQ (resolution (3, 20), MidiEvent::paired);
    EXPECT_EQ (resolution (1, 20), MidiEvent::plain);
    EXPECT_EQ (resolution (16, 39), MidiEvent::plain);

    set->clear();
    // Channel 0 stands for every channel, so the pair also holds on channel 9. The device follows
    // the new table once it has been applied again.
    set->addFourteenBitPair (0, 10, 20, false);
    set->applyFourteenBitTable (device);
    EXPECT_EQ (resolution (9, 20), MidiEvent::paired);
}

} // namespace midi_event_mapping_set_test
