/*
 * Fills a table model with MIDI events, one row per event key, and assigns the control names of a
 * preset to the rows. Events may be added from input threads, while listeners and the table
 * component are told later through the message loop, so several additions can end in one
 * notification. The tests check the model alone, then the component whose combo boxes write
 * assignments into it, and finally both while three threads keep adding events. Anything read from
 * the component therefore needs the message loop to run first, whereas the model can be asked at
 * once.
 */
#include "midi/editors/MidiEventSequenceComponent.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace midi_event_sequence_table_test
{

using midi::MidiEvent;
using juce::MidiMessage;

MidiEvent note (int number) { return MidiEvent (MidiMessage::noteOn (1, number, (juce::uint8) 100)); }
// Two events with the same number and different values share a key, so they land in the same row.
MidiEvent controller (int number, int value) { return MidiEvent (MidiMessage::controllerEvent (1, number, value)); }

struct Changes : midi::MidiMappingTableModelListener
{
    void tableChanged (midi::MidiMappingTableModel*) override { ++count; }
    int count = 0;
};

class MidiEventSequenceTableTest : public ::testing::Test
{
protected:
    MidiEventSequenceTableTest()
    {
        model.addListener (&changes);
        // The order counts: these become items 0 and 1 of the combo box in every row.
        model.addGroupControlName ("Jog Touch");
        model.addGroupControlName ("Jog Turn");
    }

    ~MidiEventSequenceTableTest() override { model.removeListener (&changes); }

    // Looks the box up anew on each call, since the table may rebuild its cells when messages run
    // and an older pointer would then be stale. Gives null when the cell has no component yet or
    // it is not a combo box.
    juce::ComboBox* boxOfRow (midi::MidiEventSequenceComponent& shown, int row)
    {
        return dynamic_cast<juce::ComboBox*> (shown.getTable().getCellComponent (midi::MidiMappingTableModel::controlColumn, row));
    }

    midi::MidiMappingTableModel model;
    Changes changes;
};

TEST_F (MidiEventSequenceTableTest, EachEventKeyIsOneRowAndEachControlStandsForOneRow)
{
    // Five events with three keys: note 60 pressed and released is row 0, controller 16 with 65
    // and 63 is row 1, and note 61 is row 2.
    model.addEvent (note (60));
    model.addEvent (MidiEvent (MidiMessage::noteOff (1, 60))) ; // the release of the same key
    model.addEvent (controller (16, 65));
    model.addEvent (controller (16, 63));
    model.addEvent (note (61));
    EXPECT_EQ (changes.count, 0) << "told later";
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (changes.count, 1) << "one notification for the burst";
    ASSERT_EQ (model.getNumRows(), 3);

    model.assign (0, "Jog Touch");
    EXPECT_FALSE (model.isComplete());
    // A control belongs to one row at a time, so giving it to row 1 empties row 0. The table is
    // complete when each control has a row, not when each row has a control.
    model.assign (1, "Jog Touch");
    EXPECT_EQ (model.getAssignment (0), "") << "the control left its earlier row";
    model.assign (2, "Jog Turn");
    EXPECT_TRUE (model.isComplete()) << "both controls assigned, a row left over";

    const auto touch = model.getEventForControl ("Jog Touch");
    ASSERT_NE (touch, nullptr);
    // The stored event had the value 65 and this one has 0; the keys are equal because the value
    // is not part of them.
    EXPECT_EQ (touch->getKey(), controller (16, 0).getKey());
    EXPECT_EQ (model.getEventForControl ("Jog Push"), nullptr);

    // Row 0 was already empty, yet the explicit empty name makes a table that was complete
    // incomplete.
    model.assign (0, "");
    EXPECT_FALSE (model.isComplete()) << "an empty name";

    model.resetGroupControls();
    EXPECT_EQ (model.getNumRows(), 3) << "another preset keeps the rows";
    EXPECT_EQ (model.getAssignment (1), "");
    EXPECT_TRUE (model.getGroupControlNames().isEmpty());
    EXPECT_FALSE (model.isComplete());

    model.setAccepting (false);
    model.addEvent (note (70));
    EXPECT_EQ (model.getNumRows(), 3);
}

TEST_F (MidiEventSequenceTableTest, TheTableChoosesControlsPerRowAndItsButtonEmptiesIt)
{
    midi::MidiEventSequenceComponent shown (model);
    shown.setSize (300, 200);
    model.addEvent (note (60));
    model.addEvent (controller (16, 65));
    // The row count can be right before the cells are built, so the wait also asks for the box of
    // the last row.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return shown.getTable().getNumRows() == 2 && boxOfRow (shown, 1) != nullptr; }));

    auto* box = boxOfRow (shown, 1);
    ASSERT_EQ (box->getNumItems(), 2);
    // Sent synchronously, so the model has the assignment by the next line without running
    // messages.
    box->setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (model.getAssignment (1), "Jog Turn");
    boxOfRow (shown, 0)->setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (model.isComplete());

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (boxOfRow (shown, 1)->getText(), "Jog Turn") << "a rebuilt box shows the row's control";

    // The controls change under the open boxes: a choice past the new list makes the table incomplete.
    model.resetGroupControls();
    model.addGroupControlName ("Only");
    // No messages have run since the names changed, so the open box still offers two items. Index
    // 1 is valid in the box but beyond the single name the model now holds.
    boxOfRow (shown, 1)->setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_FALSE (model.isComplete());

    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    editors_test::ShownOnScreen screen (shown, { 360, 360 });
    ASSERT_TRUE (screen.click (shown.getResetButton(), 1, [&] { return model.getNumRows() == 0; }));
    EXPECT_EQ (model.getGroupControlNames(), juce::StringArray ({ "Only" })) << "the controls stay";
    // Row 1 no longer exists; asking for it gives an empty name.
    EXPECT_EQ (model.getAssignment (1), "");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return shown.getTable().getNumRows() == 0; }));
}

TEST_F (MidiEventSequenceTableTest, EventsArriveFromInputThreadsWhileTheTableIsShownAndReset)
{
    midi::MidiEventSequenceComponent shown (model);
    shown.setSize (300, 400);
    // Counts the senders still at work. It is atomic because each thread lowers it while the loop
    // below reads it.
    std::atomic<int> running { 3 };
    std::vector<std::thread> inputs;

    // Each input sends its 40 controllers a few times over, as a jog wheel turned back and forth would.
    for (int t = 0; t < 3; ++t)
        inputs.emplace_back ([&, t] {
            // Thread 0 sends controllers 0 to 39, thread 1 40 to 79 and thread 2 80 to 119, each
            // set ten times over. That makes 120 different keys at most, and i % 128 keeps the
            // value within the MIDI range.
            for (int i = 0; i < 400; ++i)
            {
                model.addEvent (controller (t * 40 + i % 40, i % 128));

                if (i % 50 == 0)
                    std::this_thread::yield();
            }

            --running;
        });

    juce::Image canvas (juce::Image::RGB, 300, 400, true);

    // Runs at least three rounds even if the senders finish early, so the reset in round 1 is
    // always made and followed by another paint. Messages and painting stay on this thread.
    for (int round = 0; running > 0 || round < 3; ++round)
    {
        test_support::runMessageLoopFor (5);
        juce::Graphics g (canvas);
        shown.paintEntireComponent (g, false);

        if (round == 1)
            model.resetEvents();
    }

    for (auto& input : inputs)
        input.join();

    ASSERT_TRUE (test_support::runPostedMessages());
    // An upper bound and not an exact count: keys removed by the reset come back only if they are
    // sent again afterwards.
    EXPECT_LE (model.getNumRows(), 120);
    EXPECT_EQ (shown.getTable().getNumRows(), model.getNumRows());
}

} // namespace midi_event_sequence_table_test
