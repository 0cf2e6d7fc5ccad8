/*
 * Wrappers open windows for their chips, and these tests check the life of such a window and what
 * the chip shows or sends through it. A command viewer logs lines, an oscilloscope turns timed
 * samples into a path, and a port selector passes a chosen name to its output pins. Input is
 * simulated by calling the controls directly; just the command sent from a second thread needs the
 * message loop to run.
 */
#include "mapping/mapped/HistoryComponent.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/mapped/Wrappers.h"
#include "mapping/midi/MidiIOSelector.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace chip_window_test
{

// Gives commands that differ by number, so a logged line can be traced to the one that caused it.
control::ControlCommand command (int n)
{
    control::ControlCommand result;
    result.parse ("@app[" + juce::String (n) + "]");
    return result;
}

TEST (ChipWindowTest, TheCommandViewerOpensOneWindowAndLogsALineACommand)
{
    mapped::CommandViewer viewer;
    auto& chip = *static_cast<mapped::CommandViewerChip*> (viewer.getChip());
    auto* input = static_cast<control::ControlCommandPin*> (chip.getInput ("input"));
    input->set (command (1), true);   // no window: not logged

    viewer.openWindow();
    auto* window = viewer.getWindow();
    ASSERT_NE (window, nullptr);
    viewer.openWindow();
    EXPECT_EQ (viewer.getWindow(), window) << "one window";
    EXPECT_EQ (window->getName(), "Command Viewer");
    EXPECT_TRUE (window->isAlwaysOnTop());

    input->set (command (2), true);
    // With the caret at the start, a logger that inserted at the caret would put the next line on
    // top.
    chip.getEditor()->setCaretPosition (0);   // the user moved the caret
    input->set (command (3), true);
    const auto lines = juce::StringArray::fromLines (chip.getEditor()->getText());
    // Each command ends its line with a break, so two commands give two lines and an empty third.
    ASSERT_EQ (lines.size(), 3) << chip.getEditor()->getText();
    EXPECT_TRUE (lines[0].endsWith (" : command code: " + command (2).toString())) << lines[0];
    EXPECT_TRUE (lines[1].endsWith (command (3).toString())) << "the newest at the bottom";
    EXPECT_EQ (lines[2], "");

    // A command from another thread is logged on the message thread.
    std::thread other ([&] { input->set (command (4), true); });
    // The store has returned by now, but the text can only arrive once this thread runs its
    // message loop, hence the wait below.
    other.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return chip.getEditor()->getText().contains (command (4).toString()); }));

    window->closeButtonPressed();
    EXPECT_EQ (viewer.getWindow(), nullptr);
    EXPECT_EQ (chip.getEditor(), nullptr);
    // Stored while no window exists. The empty editor of the next window shows that such commands
    // are not saved up.
    input->set (command (5), true);

    viewer.openWindow();
    ASSERT_NE (viewer.getWindow(), nullptr) << "a new window after the user closed one";
    EXPECT_EQ (chip.getEditor()->getText(), "") << "the text is not kept";
}

TEST (ChipWindowTest, DeletingTheWrapperClosesItsWindow)
{
    // A SafePointer turns null when its component is deleted, so it can be tested after the
    // wrapper has gone out of scope.
    juce::Component::SafePointer<juce::Component> window;
    {
        mapped::NormalHistory history;
        history.openWindow();
        window = history.getWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Oscilloscope");
    }
    EXPECT_EQ (window, nullptr);
}

TEST (ChipWindowTest, TheOscilloscopeDrawsTheLastSecondAsSteps)
{
    using Sample = mapped::NormalHistoryChip::Sample;
    const juce::int64 now = 100000;

    // Held for more than a second: one line over the whole width at its value.
    const auto held = mapped::HistoryComponent::makeTrace ({ { now - 3000, 0.0f }, { now - 2000, 1.0f } }, now, 110, 60);
    // A 110 by 60 area with a margin of 5 leaves x from 5 to 105 and y from 5 to 55. The value 1
    // lies at y 5 and the value 0 at y 55, and a constant value gives bounds without height.
    EXPECT_EQ (held.getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 100.0f, 0.0f)) << "1 on the top margin";

    const auto low = mapped::HistoryComponent::makeTrace ({ { now - 3000, 1.0f }, { now - 2000, 0.0f } }, now, 110, 60);
    EXPECT_EQ (low.getBounds().getY(), 55.0f) << "0 on the bottom margin";

    // Half a second ago the value went from 0 to 1: the right half high, the left half low.
    const auto step = mapped::HistoryComponent::makeTrace ({ { now - 2000, 0.0f }, { now - 500, 1.0f } }, now, 110, 60);
    // The bounds cover the full height of 50 because the path touches both levels within the drawn
    // second.
    EXPECT_EQ (step.getBounds(), juce::Rectangle<float> (5.0f, 5.0f, 100.0f, 50.0f));
    EXPECT_TRUE (mapped::HistoryComponent::makeTrace ({ { now, 0.5f } }, now, 110, 60).isEmpty()) << "one sample: only the grid";

    mapped::NormalHistoryChip chip;

    // Adds 51 samples at steps of 100 ms. The drawn second needs those from 4000 to 5000, and an
    // older one may stay to give the value at the left edge, which is why the oldest may be up to
    // 1100 ms old.
    for (juce::int64 t = 0; t <= 5000; t += 100)
        chip.addSample (t, 0.5f);

    const auto kept = chip.getSamples();
    EXPECT_LT (kept.size(), 15u) << "samples older than any drawn one go";
    EXPECT_LE (5000 - kept.front().time, 1100);
}

TEST (ChipWindowTest, ThePortSelectorPassesTheChosenNamesOn)
{
    // The list of ports is shared by all selectors, so the test puts in its own port and ends by
    // setting an empty list.
    midi::MidiIOSelector::listInputs = [] { return juce::StringArray { "Pad A" }; };
    mapped::Plugin plugin;
    const auto wrapper = plugin.create ("MidiIOSelector");
    ASSERT_NE (wrapper, nullptr);
    auto* chip = wrapper->getChip();
    mapping::StringPin seenIn (nullptr), seenOut (nullptr);
    ASSERT_TRUE (chip->getOutput ("midiIn")->connect (&seenIn));
    ASSERT_TRUE (chip->getOutput ("midiOut")->connect (&seenOut));

    wrapper->openWindow();
    auto* window = static_cast<mapped::MidiIOSelector*> (wrapper.get())->getWindow();
    ASSERT_NE (window, nullptr);
    auto* selector = dynamic_cast<midi::MidiIOSelector*> (window->getContentComponent()->getChildComponent (0));
    ASSERT_NE (selector, nullptr);
    // Switched on silently, so the pins are set by the choice in the box alone. With the toggle
    // on, the one chosen name goes to both outputs.
    selector->getToggle().setToggleState (true, juce::dontSendNotification);
    // Items are identified by the hash of their port name. The synchronous notification makes the
    // pins receive the name before the checks run.
    selector->getComboBox().setSelectedId (juce::String ("Pad A").hashCode(), juce::sendNotificationSync);
    EXPECT_EQ (seenIn.get(), "Pad A");
    EXPECT_EQ (seenOut.get(), "Pad A");
    midi::MidiIOSelector::listInputs = [] { return juce::StringArray(); };
}

} // namespace chip_window_test
