/*
 * Runs MIDI learning from end to end: a fake device sends, the controller mapping bound to it
 * learns the event for a chosen control, and the event mapping set shows the result. Learning
 * starts either in a window for a single event or a sequence, or from the skin through
 * MidiLearnableController, and `endLearning` closes the run. Events reach the learner through the
 * message loop, so the tests send first, then run the loop until the expected state appears, and
 * only then check. The fixture's question callback stands in for the user's answer to a conflict.
 */
#include "control/ControlCenter.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/event/MidiEventText.h"
#include "midi/learning/MidiLearnableController.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/midi/JogDeck.h"
#include "tests/midi/Pads.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace midi_live_mapping_test
{

using juce::MidiMessage;
using midi::MidiEvent;

using Deck = midi_test::JogDeck;

/** A device on the fake back end, bound to a controller mapping that learns on it. */
class MidiLiveMappingTest : public ::testing::Test
{
protected:
    // The order matters: auto-open is on before the device is plugged in, the scan creates its
    // input, and the posted messages run before the controller is bound to the name "Pad".
    MidiLiveMappingTest()
    {
        centre.addControllable (pads);
        centre.addControllable (deck);
        centre.setFirstCommandTarget (&pads);
        // Commands go to the pads first, with the deck next in the chain, so targets of both can
        // be used in one test.
        pads.setNextControllable (&deck);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
        controller->getEventMappingSet().setPresetRegistry (&presets);
        inputs.setAutoOpen (true);
        device = devices.plugInput ("Pad");
        inputs.scan();
        test_support::runPostedMessages();
        controller->getInputDeviceNamePin().set ("Pad");
    }

    // Learning must end while the members are alive: the question callback is declared after the
    // controller and so would be destroyed before it.
    ~MidiLiveMappingTest() override { controller->endLearning(); }

    // Sending gives false when the device is not open, so this also checks that the controller has
    // opened its input.
    void send (const MidiMessage& message)
    {
        ASSERT_TRUE (devices.send (device, message));
    }

    control::EventMapping entryOf (const control::ControlAddress& target) const
    {
        return controller->getEventMappingSet().makeMapping (target);
    }

    // Adds a finished mapping without any learning. The preset name must be one in the registry,
    // and -1 makes a new mapping instead of replacing one.
    void map (const control::ControlAddress& target, const MidiMessage& message, const char* preset, mapping::PresetSettings::Parameters parameters = {})
    {
        auto entry = entryOf (target);
        entry.addEvent (new MidiEvent (message));
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (preset));
        settings.setParameters (parameters);
        ASSERT_TRUE (controller->getEventMappingSet().addMapping (entry, settings, -1));
    }

    /** The preset of the target's mapping at the index; empty for none. */
    juce::String presetOf (const control::ControlAddress& target, int index = 0) const
    {
        mapping::PresetSettings settings;
        // The index counts only the mappings of this target, not those of the whole set.
        return controller->getEventMappingSet().getMappingOptions (entryOf (target), index, settings) ? settings.getPresetName() : juce::String();
    }

    /** A click is delivered as a message. */
    static void click (juce::Button* button)
    {
        // The assertion returns from this helper only, not from the test that calls it.
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (test_support::runPostedMessages());
    }

    int mappingsOf (const control::ControlAddress& target) const { return controller->getEventMappingSet().countMappings (entryOf (target)); }

    static juce::StringArray listed (const mapping::PresetListModel& list)
    {
        juce::StringArray names;

        // The cast is there because `getNumRows` is not const while the list comes in as const;
        // nothing is changed through it.
        for (int row = 0; row < const_cast<mapping::PresetListModel&> (list).getNumRows(); ++row)
            names.add (list.getPreset (row)->getName());

        return names;
    }

    midi::FakeMidiDevices devices;
    // Refers to `devices`, which is why that is declared first. In the same way the controller
    // comes after the centre and the inputs it is built from.
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    midi_test::Pads pads;
    Deck deck;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    core::Ref<midi::MidiControllerMapping> controller { new midi::MidiControllerMapping (centre, inputs) };
    juce::String device;
    juce::StringArray questions;
    // Records the title so a test can tell whether a question was asked, and answers 0, the first
    // choice. For a mapping conflict that is Add, which keeps the other mapping too.
    control::LiveMappingQuestion ask = [this] (const juce::String& title, const juce::String&, const juce::StringArray&) {
        questions.add (title);
        return 0;
    };
};

// The list offers the presets that drive the control's kind from the kind of message learnt, in
// the registry's order; a control no single-event preset drives is offered none.
TEST_F (MidiLiveMappingTest, ThePresetsListedSuitTheControlAndTheEvent)
{
    // The first preset of each list matters most, as it is the one a learnt event gets when
    // nothing else is suggested. The same target can have different lists, such as "Trigger" for a
    // program change and two others for a note on `pads.fire`. Empty lists are expected results:
    // no single-event preset drives the position, the title or the scratch control, and none
    // drives the level from channel pressure.
    const struct
    {
        control::ControlAddress target;
        MidiMessage message;
        juce::StringArray names;
    } cases[] = {
        { pads.play, MidiMessage::noteOn (1, 36, (std::uint8_t) 100), { "Holder Button", "Toggler Button" } },
        { pads.play, MidiMessage::noteOff (1, 36), { "Holder Button", "Toggler Button" } },
        { pads.play, MidiMessage::controllerEvent (1, 7, 1), { "Logic Fader/Knob", "Holder Fader/Knob", "Toggler Fader/Knob" } },
        { pads.fire, MidiMessage::programChange (1, 3), { "Trigger" } },
        { pads.fire, MidiMessage::noteOn (1, 36, (std::uint8_t) 100), { "Trigger Button", "Trigger Note" } },
        { pads.bend, MidiMessage::pitchWheel (1, 9000), { "Pitch Wheel", "Polar Wheel" } },
        { pads.bend, MidiMessage::controllerEvent (1, 7, 1), { "Pitch Wheel", "Polar Wheel" } },
        { pads.position, MidiMessage::controllerEvent (1, 7, 1), {} },
        { pads.title, MidiMessage::noteOn (1, 36, (std::uint8_t) 100), {} },
        { deck.scratch, MidiMessage::controllerEvent (1, 7, 1), {} },
        { pads.level, MidiMessage::channelPressureChange (1, 7), {} },
    };

    for (const auto& c : cases)
    {
        midi::MidiPresetListModel list (centre, entryOf (c.target), &presets);
        list.refreshForEvent (MidiEvent (c.message));
        EXPECT_EQ (listed (list), c.names) << c.message.getDescription();
    }

    // The channel kind is set through static functions and so outlives this test's objects. It is
    // saved here and put back below, or later tests in the same process would see the changed
    // kind.
    const auto savedKind = control::ModifierCondition::getChannelKind (2);
    control::ModifierCondition::setChannelKind (2, control::ModifierCondition::selectorChannel);
    centre.defineModifier (2, "Layer", "Layer", control::ControlValue::Modifier);
    midi::MidiPresetListModel layers (centre, entryOf (control::ControlAddress (control::ModifierIndex (2))), &presets);
    layers.refreshForEvent (MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 100)));
    EXPECT_EQ (listed (layers), juce::StringArray ({ "Direct Modifier Button", "Modifier Holder Button", "Modifier Toggler Button", "Inc.-Dec. Modifier Button" }));
    layers.refreshForEvent (MidiEvent (MidiMessage::controllerEvent (1, 7, 1)));
    EXPECT_EQ (listed (layers).size(), 4) << "the (as Note) variants";
    control::ModifierCondition::setChannelKind (2, savedKind);

    midi::MidiPresetListModel levels (centre, entryOf (pads.level), &presets);
    levels.refreshForEvent (MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 100)));

    // Checks each preset offered by its properties and not by name: the target kind must be a
    // normal value and the event class a note.
    for (const auto& name : listed (levels))
    {
        const auto* preset = dynamic_cast<const midi::MidiPreset*> (presets.findByName (name));
        EXPECT_EQ (preset->getTargetKind(), control::ControlValue::Normal) << name;
        EXPECT_EQ (preset->getEventClass(), midi::PresetEventClass::note) << name;
    }

    // The loop above would also pass on an empty list, so the count is checked as well.
    EXPECT_EQ (listed (levels).size(), 5);

    midi::MidiPresetListModel jogs (centre, entryOf (deck.scratch), &presets);
    EXPECT_EQ (jogs.getNumRows(), 0) << "listed once asked";
    // A jog control is driven by several events together, so its presets are listed for the group
    // and not for one event.
    jogs.refreshForGroup();
    EXPECT_EQ (listed (jogs), juce::StringArray ({ "Basic", "Bidirectional", "Position", "Touch", "Bidirectional Touch", "Touch Alt.", "Touch Position" }));
    midi::MidiPresetListModel noGroup (centre, entryOf (pads.level), &presets);
    // The reverse case: a plain level has no group presets, so the list stays empty.
    noGroup.refreshForGroup();
    EXPECT_EQ (listed (noGroup).size(), 0);
}

// In the window: the device's note is learnt (drives the pad at once with the first preset that
// suits it), another preset is chosen, OK keeps the mapping after learning ends.
TEST_F (MidiLiveMappingTest, ANoteLearntInTheWindowDrivesItsControl)
{
    // Index -1 starts a new mapping. The cast to the single-event window checks that a plain
    // button gets that window and not the sequence one.
    auto* window = dynamic_cast<midi::MidiLiveSingleEventMappingWindow*> (controller->beginLearning (pads.play, -1, nullptr, ask));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "MIDI control mapping for \"Play\"");
    auto* learner = controller->getSingleEventLearner();
    EXPECT_EQ (learner->getWindowMessage(), "Please move a MIDI control...");

    send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    // The pad plays before OK is pressed: the trial mapping is live as soon as the note is learnt,
    // and the same note drives it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pads.playing; }));
    EXPECT_EQ (learner->getWindowMessage(), "MIDI event: " + midi::describeEvent (MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 100)), true));
    EXPECT_EQ (presetOf (pads.play), "Holder Button");

    auto& list = learner->getPresetList();
    // Choosing another preset changes the trial mapping and does not add one, which is why a
    // single mapping is counted after OK.
    list.select (list.findRow ("Toggler Button"));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (presetOf (pads.play), "Toggler Button");
    EXPECT_EQ (window->getOptionsView().getShownPreset(), list.getSelectedPreset());

    click (window->findButton ("OK"));
    controller->endLearning();
    // No question, because this note drives no other control.
    EXPECT_TRUE (questions.isEmpty());
    EXPECT_EQ (mappingsOf (pads.play), 1);

    // Empties the log, so that only the presses below are counted and not those from learning.
    pads.take();
    send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    send (MidiMessage::noteOff (1, 36));
    send (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    // Three messages give two entries. The pad was left on by learning, so the first press turns
    // it off, the release does nothing and the second press turns it on.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pads.log.size() >= 2; }));
    EXPECT_EQ (pads.take(), "play off, play on") << "the toggler toggles on each press";
}

// A second event learnt for a control, in the window or from the skin, is a mapping of its own: the
// control's other mapping keeps its preset and options.
TEST_F (MidiLiveMappingTest, LearningANewEventLeavesTheControlsOtherMappingsAlone)
{
    // The inverted option is set to "on" so that a later overwrite of this mapping's options would
    // show.
    map (pads.play, MidiMessage::noteOn (1, 40, (std::uint8_t) 1), "Toggler Button", { { "invert", { { "on", "on" } } } });
    controller->beginLearning (pads.play, -1, nullptr, ask);
    send (MidiMessage::noteOn (1, 41, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mappingsOf (pads.play) == 2; }));
    // OK was not pressed in the window, yet the mapping stays: the count goes on to 3 below.
    controller->endLearning();

    // The second way to learn on the same controller, here with a suggested preset in place of a
    // window.
    midi::MidiLearnableController learnable (controller);
    juce::Component layer;
    learnable.beginLearning (pads.play, layer, "Holder Button");
    send (MidiMessage::noteOn (1, 42, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mappingsOf (pads.play) == 3; }));
    learnable.endLearning();

    EXPECT_EQ (presetOf (pads.play, 0), "Toggler Button");
    mapping::PresetSettings first;
    // Index 0 is still the mapping made first; the learnt ones follow at 1 and 2 in the order they
    // were learnt.
    ASSERT_TRUE (controller->getEventMappingSet().getMappingOptions (entryOf (pads.play), 0, first));
    EXPECT_EQ (first.getObjectParameters ("invert").at ("on"), "on");
    EXPECT_EQ (presetOf (pads.play, 1), "Holder Button");
    EXPECT_EQ (presetOf (pads.play, 2), "Holder Button");
}

// Cancel takes the trial mapping back; an existing mapping edited opens with its event, its preset
// and its options, and an event already mapped elsewhere asks before it is kept.
TEST_F (MidiLiveMappingTest, EditingAMappingShowsItAndCancelPutsItBack)
{
    map (pads.play, MidiMessage::noteOn (1, 40, (std::uint8_t) 1), "Toggler Button", { { "invert", { { "on", "on" } } } });
    // Index 0 opens the mapping made above for editing, where -1 would start a new one.
    auto* window = dynamic_cast<midi::MidiLiveSingleEventMappingWindow*> (controller->beginLearning (pads.play, 0, nullptr, ask));
    ASSERT_NE (window, nullptr);
    // Nothing has been sent yet, so the event shown can only be the stored one.
    const auto message = controller->getSingleEventLearner()->getWindowMessage();
    EXPECT_TRUE (message.startsWith ("MIDI event: ")) << message;
    auto& list = controller->getSingleEventLearner()->getPresetList();
    ASSERT_NE (list.getSelectedPreset(), nullptr);
    EXPECT_EQ (list.getSelectedPreset()->getName(), "Toggler Button");
    EXPECT_EQ (list.getSelectedPreset()->getOptionEditor (0)->getValues().at ("on"), "on");

    // Loop gets controller 7 while the edit is under way, so the fader sent next is already in use
    // elsewhere.
    map (pads.loop, MidiMessage::controllerEvent (1, 7, 1), "Holder Fader/Knob");
    send (MidiMessage::controllerEvent (1, 7, 100));
    // A fader cannot drive the button preset, so the edited mapping moves to the first preset that
    // suits a controller.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return presetOf (pads.play) == "Logic Fader/Knob"; }));

    click (window->findButton ("Cancel"));
    controller->endLearning();
    // Cancel restores the old preset and leaves one mapping for Play. Loop keeps its own, as
    // nothing was taken from it.
    EXPECT_EQ (presetOf (pads.play), "Toggler Button");
    EXPECT_EQ (mappingsOf (pads.play), 1);
    EXPECT_EQ (mappingsOf (pads.loop), 1);

    // Kept this time: the device's fader already drives Loop, so the engine asks first.
    controller->beginLearning (pads.level, -1, nullptr, ask);
    send (MidiMessage::controllerEvent (1, 7, 64));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mappingsOf (pads.level) == 1; }));
    click (controller->getSingleEventLearner()->getWindow()->findButton ("OK"));
    controller->endLearning();
    // Exactly one question in the whole test: the cancelled edit met the same conflict but asked
    // nothing, since it kept nothing.
    EXPECT_EQ (questions, juce::StringArray ({ "Change event mapping" }));
    EXPECT_EQ (mappingsOf (pads.loop), 1) << "Add keeps the other mapping";
}

// Learning from the skin: no window, the suggested preset when it suits the event, and the event is
// taken from the command it drove once learning ends; undo takes the run back.
TEST_F (MidiLiveMappingTest, LearningFromTheSkinTakesTheEventFromOtherCommands)
{
    // The note is in use from the start, so that learning it for Play causes a conflict.
    map (pads.loop, MidiMessage::noteOn (1, 50, (std::uint8_t) 1), "Holder Button");
    core::Ref<mapping::LearnableController> learnable (new midi::MidiLearnableController (controller));
    EXPECT_EQ (learnable->getDeviceName(), "Pad");
    EXPECT_TRUE (learnable->isPlugged());

    juce::Component layer;
    learnable->beginLearning (pads.play, layer, "Toggler Button");
    // Empty until an event has been learnt in this run.
    EXPECT_EQ (learnable->describeCapture(), "");
    send (MidiMessage::noteOn (1, 50, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return presetOf (pads.play) == "Toggler Button"; }));
    EXPECT_EQ (learnable->describeCapture(), midi::describeEvent (MidiEvent (MidiMessage::noteOn (1, 50, (std::uint8_t) 100)), true));
    // The conflict is listed by the command's name while learning goes on; Loop loses the note
    // only when learning ends.
    EXPECT_EQ (learnable->getConflicts(), juce::StringArray ({ "Loop" }));

    // Undo removes the trial mapping but not the run itself: the same note sent again is learnt
    // again without a new `beginLearning`.
    learnable->undo();
    EXPECT_EQ (mappingsOf (pads.play), 0);
    EXPECT_EQ (learnable->describeCapture(), "");

    send (MidiMessage::noteOn (1, 50, (std::uint8_t) 100));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mappingsOf (pads.play) == 1; }));
    learnable->endLearning();
    // Learning from the skin shows no question: ending it moves the note from Loop to Play.
    EXPECT_EQ (mappingsOf (pads.loop), 0);
    EXPECT_EQ (mappingsOf (pads.play), 1);

    // A suggestion that does not suit the event gives way to the first preset that does.
    learnable->beginLearning (pads.level, layer, "Toggler Button");
    send (MidiMessage::controllerEvent (1, 9, 10));
    // "Toggler Button" needs a note and a control that switches, so the level gets the first
    // preset for a controller.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return presetOf (pads.level) == "Direct Fader/Knob"; }));
    learnable->endLearning();
    EXPECT_EQ (mappingsOf (pads.play), 1);

    // A group command is learnt in its own window only.
    learnable->beginLearning (deck.scratch, layer, "Touch");
    // Neither kind of learner exists after this call, because the scratch control needs several
    // events. The suggested "Touch" does not change that.
    EXPECT_EQ (controller->getSingleEventLearner(), nullptr);
    EXPECT_EQ (controller->getSequenceLearner(), nullptr);
    learnable->endLearning();
}

// A note that no preset maps to the target (a text) is not learnt: the layer is told nothing was,
// and the command the note drove keeps it when learning ends.
TEST_F (MidiLiveMappingTest, AnEventThatCannotDriveTheTargetIsNeitherLearntNorTakenFromItsCommand)
{
    map (pads.loop, MidiMessage::noteOn (1, 50, (std::uint8_t) 1), "Holder Button");
    core::Ref<mapping::LearnableController> learnable (new midi::MidiLearnableController (controller));
    juce::Component layer;
    learnable->beginLearning (pads.title, layer, "Toggler Button");
    send (MidiMessage::noteOn (1, 50, (std::uint8_t) 100));
    auto* learner = controller->getSingleEventLearner();
    ASSERT_NE (learner, nullptr);
    // Waits for the engine to have the note, since the checks below expect nothing and would also
    // hold before it had arrived.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([learner] { return learner->getEngine().getCandidate() != nullptr; }));

    // The engine has a candidate, yet the layer gets an empty text and no conflicts, because no
    // preset can drive a title from a note.
    EXPECT_EQ (learnable->describeCapture(), "");
    EXPECT_TRUE (learnable->getConflicts().isEmpty());
    learnable->endLearning();
    EXPECT_EQ (mappingsOf (pads.title), 0);
    EXPECT_EQ (mappingsOf (pads.loop), 1) << "the note was taken from Loop for nothing";
}

// A modifier being learnt takes the device's events as they come, whatever modifier is held; other
// targets learn them with the modifiers held, before and after.
TEST_F (MidiLiveMappingTest, AModifierIsLearntWithoutTheModifiersHeld)
{
    // Static state again, saved here and restored at the end so that other tests are not affected.
    const auto savedKind = control::ModifierCondition::getChannelKind (2);
    control::ModifierCondition::setChannelKind (2, control::ModifierCondition::selectorChannel);
    centre.defineModifier (2, "Layer", "Layer", control::ControlValue::Modifier);
    const control::ControlAddress layer (control::ModifierIndex (2));
    // Sets the modifier to 3 before any learning, so each run below starts with a modifier held.
    centre.dispatchCommand (control::ControlCommand (layer, control::ControlAction (control::ControlAction::setModifierType,
                                                                                    control::ControlValue::modifier (3))), {});

    // Runs one whole learning pass and returns the learnt event as text. The text is made before
    // learning ends, because the event belongs to the learner's engine.
    const auto learnt = [this] (const control::ControlAddress& target, int note) {
        controller->beginLearning (target, -1, nullptr, ask);
        send (MidiMessage::noteOn (1, note, (std::uint8_t) 100));
        auto* learner = controller->getSingleEventLearner();
        test_support::runMessageLoopUntil ([learner] { return learner->getEngine().getCandidate() != nullptr; });
        const auto* event = dynamic_cast<const MidiEvent*> (learner->getEngine().getCandidate());
        const auto text = event != nullptr ? midi::describeEvent (*event, true) : juce::String ("<none>");
        controller->endLearning();
        return text;
    };

    // The description joins a held modifier and the event with " + ", so its presence tells
    // whether the event was stamped.
    EXPECT_TRUE (learnt (pads.play, 62).contains (" + ")) << "stamped with the layer";
    EXPECT_FALSE (learnt (layer, 63).contains (" + ")) << "as the device sent it";
    // This third run shows that learning a modifier turns the stamping off only for its own time.
    EXPECT_TRUE (learnt (pads.loop, 64).contains (" + ")) << "stamped again once the modifier is learnt";
    control::ModifierCondition::setChannelKind (2, savedKind);
}

// The sequence window: OK only once every event of the preset has its row, Cancel takes the trial
// mapping back, Escape in the name field shows the name the mapping has.
TEST_F (MidiLiveMappingTest, TheSequenceWindowKeepsNothingOnCancel)
{
    // A jog control opens the sequence window, where each learnt event is a table row that must be
    // given a role in the preset.
    auto* window = dynamic_cast<midi::MidiLiveSequenceMappingWindow*> (controller->beginLearning (deck.scratch, -1, nullptr, ask));
    ASSERT_NE (window, nullptr);
    auto& learner = *controller->getSequenceLearner();
    auto& list = learner.getPresetList();
    list.select (list.findRow ("Basic"));
    // "Basic" has the single role "Move", so one assigned row completes it.
    EXPECT_EQ (learner.getTable().getGroupControlNames(), juce::StringArray ({ "Move" }));

    send (MidiMessage::controllerEvent (1, 33, 65));
    // The row has to be there before it can be assigned, and it only appears once the message loop
    // has run.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return learner.getTable().getNumRows() == 1; }));
    learner.getTable().assign (0, "Move");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return window->findButton ("OK")->isEnabled(); }));
    // As with a single event, the mapping is live before OK is pressed.
    EXPECT_EQ (mappingsOf (deck.scratch), 1);

    list.select (list.findRow ("Touch"));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_FALSE (window->findButton ("OK")->isEnabled()) << "Touch needs a second event";
    // Going to a preset that is not complete takes the trial mapping away again; a half-filled
    // group is never left in the set here.
    EXPECT_EQ (mappingsOf (deck.scratch), 0);

    auto& name = window->getNameEditor();
    name.setText ("Left platter", true);
    // Escape throws away the typed text. The field goes back to empty because no name has been
    // kept for the mapping.
    name.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (name.getText(), "");

    list.select (list.findRow ("Basic"));
    // No new event is sent: the row learnt earlier is still in the table and only needs its role
    // again after the change of preset.
    learner.getTable().assign (0, "Move");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mappingsOf (deck.scratch) == 1; }));
    // Cancel comes when OK would be possible, so this checks that a complete mapping is taken back
    // too.
    click (window->findButton ("Cancel"));
    controller->endLearning();
    EXPECT_EQ (mappingsOf (deck.scratch), 0);
}

// Events handed over from another thread are learnt on the message thread, the last of a burst winning
// once the burst is over.
TEST_F (MidiLiveMappingTest, EventsFromAnotherThreadAreLearntOnTheMessageThread)
{
    controller->beginLearning (pads.play, -1, nullptr, ask);
    auto* learner = controller->getSingleEventLearner();
    // The events go straight into the learner's input pin and not through the device, so the
    // hand-over between threads is tested by itself.
    std::thread sender ([learner] {
        for (int note = 60; note < 70; ++note)
            static_cast<midi::MidiEventPin*> (learner->getInputPin())->set (MidiEvent (MidiMessage::noteOn (1, note, (std::uint8_t) 100)));
    });
    // All ten notes are handed over before the message loop runs, so they are one burst for the
    // message thread.
    sender.join();

    // Gives -1 while there is no candidate, which no note number can equal, so the wait below just
    // goes on.
    const auto learntNote = [learner] {
        const auto* learnt = dynamic_cast<const MidiEvent*> (learner->getEngine().getCandidate());
        return learnt != nullptr ? learnt->getMessage().getNoteNumber() : -1;
    };
    // Notes 60 to 69 were sent, so 69 is the last of the burst.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return learntNote() == 69; }));
    // One mapping, not ten: the earlier notes left no mappings behind.
    EXPECT_EQ (mappingsOf (pads.play), 1);
}

} // namespace midi_live_mapping_test
