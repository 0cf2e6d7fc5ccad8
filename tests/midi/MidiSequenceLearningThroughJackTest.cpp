/*
 * Drives the sequence learn window from real MIDI input to a working mapping. A JACK peer sends
 * the messages, MidiInputs receives them, and the controller's learner collects them as table
 * rows, while simulated clicks choose the preset, a row's control and the OK button. Table changes
 * reach the window later through the message loop, so each step waits for a condition before the
 * next one relies on it. The test ends by playing the same controls again and watching the deck
 * react.
 */
#include "control/ControlCenter.h"
#include "midi/device/JackMidiDevices.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/midi/JogDeck.h"
#include "tests/midi/Pads.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace midi_sequence_learning_test
{

using juce::MidiMessage;
using midi::MidiEvent;

/** Another program on a private JACK server plays a jog wheel with a touch sensor; its events are
    learnt for the scratch control in the sequence learn window, shown on the test display. */
class MidiSequenceLearningThroughJackTest : public ::testing::Test
{
protected:
    static bool arrives (const std::function<bool()>& condition) { return test_support::runMessageLoopUntil (condition, 60000); }

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        ASSERT_TRUE (devices.isConnected());
        ASSERT_TRUE (peer.isOpen());

        centre.addControllable (pads);
        centre.addControllable (turntable);
        // Links the command targets into a chain, pads first and then the turntable, so that
        // commands for the deck have a way to reach it.
        centre.setFirstCommandTarget (&pads);
        pads.setNextControllable (&turntable);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
        // The registry is attached before learning starts, since the learnt mapping is stored with
        // one of its presets.
        controller->getEventMappingSet().setPresetRegistry (&presets);
        inputs.setAutoOpen (true);
        ASSERT_TRUE (inputs.getOpenNames().contains (peer.getOutputPortName()));
        controller->getInputDeviceNamePin().set (peer.getOutputPortName());
        ASSERT_TRUE (peer.waitForCycles (2));
    }

    // Runs after a failed assertion or a skip too, when a learn window may or may not be open.
    // After a full run it is the second call, so endLearning has to accept that nothing is being
    // learnt.
    void TearDown() override { controller->endLearning(); }

    control::EventMapping entryOf (const control::ControlAddress& target) const { return controller->getEventMappingSet().makeMapping (target); }

    // Members are destroyed in reverse order, and the order here relies on it: the controller goes
    // before the presets, centre and inputs it was given, the inputs before their devices, and the
    // server last.
    test_support::JackServer server;
    midi::JackMidiDevices devices { "calderwave", server.getName() };
    midi_test::JackMidiPeer peer { server.getName(), "turntable" };
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    midi_test::Pads pads;
    midi_test::JogDeck turntable;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    core::Ref<midi::MidiControllerMapping> controller { new midi::MidiControllerMapping (centre, inputs) };
    // Counts how often learning calls back with a question. The test expects none, as the scratch
    // control has no earlier mapping to argue about.
    int questions = 0;
};

TEST_F (MidiSequenceLearningThroughJackTest, AJogWheelAndItsTouchSensorAreLearntAsOneMapping)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    // A note that drives a modifier is never offered for the group.
    {
        auto entry = entryOf (control::ControlAddress (control::ModifierIndex (2)));
        entry.addEvent (new MidiEvent (MidiMessage::noteOn (1, 60, (std::uint8_t) 1)));
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName ("Direct Modifier Button"));
        ASSERT_TRUE (controller->getEventMappingSet().addMapping (entry, settings, -1));
    }

    auto* window = dynamic_cast<midi::MidiLiveSequenceMappingWindow*> (controller->beginLearning (turntable.scratch, -1, nullptr, [this] (auto&&...) {
        ++questions;
        return 0;
    }));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Complex midi control mapping for \"Scratch\"");
    auto* ok = window->findButton ("OK");
    ASSERT_NE (ok, nullptr);
    // With no events learnt there is nothing to store, so OK starts disabled.
    EXPECT_FALSE (ok->isEnabled());
    EXPECT_FALSE (window->getDeviceChooser().isVisible());

    auto& learner = *controller->getSequenceLearner();
    auto& list = learner.getPresetList();
    ASSERT_EQ (list.getNumRows(), 7);

    // Off the screen before learning ends, which deletes the window.
    std::optional<editors_test::ShownOnScreen> shown (std::in_place, *window, juce::Point<int> (20, 20));
    auto& screen = *shown;
    // Later steps read the modal state: an open menu shows up as a modal component other than the
    // window, and a finished OK click as the window no longer being modal.
    window->enterModalState (false);
    auto& selector = window->getPresetSelector().getListBox();
    const auto touchRow = list.findRow ("Touch");
    ASSERT_TRUE (screen.click (selector, selector.getRowPosition (touchRow, true).getCentre(), 1,
                               [&] { return list.getSelectedPreset() != nullptr && list.getSelectedPreset()->getName() == "Touch"; }));
    EXPECT_EQ (learner.getTable().getGroupControlNames(), juce::StringArray ({ "Touch", "Move" }));
    EXPECT_EQ (window->getOptionsView().getShownPreset(), list.getSelectedPreset());

    // The modifier's note first: once the two after it are rows, it would have been one. The wheel
    // turns before it is touched, so the rows come in the other order than the preset's events.
    peer.send (MidiMessage::noteOn (1, 60, (std::uint8_t) 100));
    peer.send (MidiMessage::controllerEvent (1, 33, 65));
    peer.send (MidiMessage::noteOn (1, 54, (std::uint8_t) 127));
    peer.send (MidiMessage::controllerEvent (1, 33, 66));
    // Row 0 is the wheel, controller 33, and row 1 is note 54. Note 60 makes no row because it
    // already drives the modifier mapped above.
    ASSERT_TRUE (arrives ([&] { return learner.getTable().getNumRows() == 2; }));
    // Lets messages still on their way be handled, so that a wrongly added third row would be
    // there to count.
    test_support::runPostedMessages();
    EXPECT_EQ (learner.getTable().getNumRows(), 2) << "the same controller again is no new row";

    // The mapping takes its events in the preset's order: the second row's control is chosen from its box.
    auto& table = window->getSequenceComponent().getTable();
    // Fetches the cell's component anew on every call, because it is null until the table has made
    // it and a kept pointer could go stale when the table refreshes.
    const auto boxOfSecondRow = [&] { return dynamic_cast<juce::ComboBox*> (table.getCellComponent (midi::MidiMappingTableModel::controlColumn, 1)); };
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return boxOfSecondRow() != nullptr && boxOfSecondRow()->isShowing(); }));
    ASSERT_TRUE (screen.click (*boxOfSecondRow(), 1, [&] { return juce::Component::getCurrentlyModalComponent() != window; }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    auto* touch = editors_test::menuItem (*menu, "Touch");
    ASSERT_NE (touch, nullptr);
    ASSERT_TRUE (screen.chooseFromMenu (*menu, touch->getBoundsInParent().getCentre(), [&] { return learner.getTable().getAssignment (1) == "Touch"; }));
    // Assigns the first row directly in the table. Both controls of the group now have a row,
    // which is what lets OK become enabled.
    learner.getTable().assign (0, "Move");
    EXPECT_FALSE (ok->isEnabled()) << "the table tells the window later, on the message thread";
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ok->isEnabled(); }));
    // The mapping is already in the set at this point, before OK is clicked.
    ASSERT_EQ (controller->getEventMappingSet().countMappings (entryOf (turntable.scratch)), 1);

    ASSERT_TRUE (screen.click (*ok, 1, [&] { return ! window->isCurrentlyModal (false); }));
    EXPECT_EQ (questions, 0);
    shown.reset();
    controller->endLearning();

    auto learnt = entryOf (turntable.scratch);
    ASSERT_TRUE (controller->getEventMappingSet().getMapping (learnt, 0));
    ASSERT_EQ (learnt.getEventCount(), 2);
    // The note comes first although it was received second: events are stored in the preset's
    // order, Touch and then Move, not in order of arrival.
    EXPECT_TRUE (dynamic_cast<const MidiEvent*> (learnt.getEvent (0))->getMessage().isNoteOn());
    EXPECT_TRUE (dynamic_cast<const MidiEvent*> (learnt.getEvent (1))->getMessage().isController());
    mapping::PresetSettings settings;
    ASSERT_TRUE (controller->getEventMappingSet().getMappingOptions (learnt, 0, settings));
    EXPECT_EQ (settings.getPresetName(), "Touch");
    EXPECT_EQ (settings.getObjectParameters ("jog").at ("Ms Per Turn"), "1800") << "the options shown were stored";

    // Touching the platter and turning it now scratches.
    peer.send (MidiMessage::noteOn (1, 54, (std::uint8_t) 127));
    peer.send (MidiMessage::controllerEvent (1, 33, 65));
    // Both conditions are needed, since the note alone would set the touch state without any
    // scratching.
    ASSERT_TRUE (arrives ([&] { return turntable.scratches > 0 && turntable.touched; }));
}

} // namespace midi_sequence_learning_test
