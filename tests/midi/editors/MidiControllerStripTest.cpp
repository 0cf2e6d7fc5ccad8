/*
 * Checks the strip that shows a MIDI device's plug state and switches, first alone through its
 * pins, then joined to a mapping by a wiring object. The wiring takes the strip, the take-over
 * buttons, the mapping and a read-only flag; it copies the plug state at once and carries clicks
 * to the mapping's pins until unwire(). Clicks are made on a real screen and that test is skipped
 * where it cannot be done. The last test ends the wiring, drops the mapping and goes on using the
 * strip.
 */
#include "control/ControlCenter.h"
#include "mapping/ChipPinListener.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/editors/MidiControllerStripWiring.h"
#include "midi/input/MidiInputs.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_controller_strip_test
{

// Counts stores into one pin between its construction and destruction. The pin is held by
// reference and must live at least as long.
struct Fired : mapping::ChipPinListener
{
    explicit Fired (mapping::ChipPin& watched) : pin (watched) { pin.addListener (this); }
    ~Fired() { pin.removeListener (this); }
    void pinChanged (mapping::ChipPin*) override { ++count; }

    mapping::ChipPin& pin;
    int count = 0;
};

/** A device strip and its take-over buttons side by side, as a device's settings tab shows them. */
struct Strips : juce::Component
{
    Strips()
    {
        addAndMakeVisible (status);
        addAndMakeVisible (takeOver);
        // The strip takes the top 30 pixels and the buttons the 40 below it, which gives the
        // height of 70.
        setSize (420, 70);
        status.setBounds (0, 0, 400, 30);
        takeOver.setBounds (0, 30, 200, 40);
    }

    midi::MidiControllerStatus status;
    midi::MidiControllerTakeOverTriggers takeOver;
};

class MidiControllerStripTest : public ::testing::Test
{
protected:
    /** An input-only device, its mapping bound to it. */
    core::Ref<midi::MidiControllerMapping> plugPad()
    {
        // Plugging alone is not enough: the scan finds the input and the posted messages announce
        // it, and only then is the mapping told the name to bind to. Nothing but an input is
        // plugged, which the missing-port test depends on.
        devices.plugInput ("Pad");
        inputs.scan();
        test_support::runPostedMessages();
        core::Ref<midi::MidiControllerMapping> device (new midi::MidiControllerMapping (centre, inputs));
        device->getInputDeviceNamePin().set ("Pad");
        return device;
    }

    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    Strips strips;
    // Refers into strips, so it has to be declared after it.
    midi::MidiControllerStatus& status = strips.status;
};

TEST_F (MidiControllerStripTest, TheStripFollowsThePlugStateAndTheLock)
{
    EXPECT_EQ (status.getPlugLabel().getText(), "Offline");
    EXPECT_FALSE (status.getMidiInButton().isEnabled());

    // The first three flags are the states of the switches and the last one is the read-only lock.
    // The strip is still unplugged here, so the buttons become enabled only with the store that
    // follows.
    status.setStates (true, true, true, false);
    status.getPluggedPin().set (true);
    EXPECT_EQ (status.getPlugLabel().getText(), "Online");
    EXPECT_EQ (status.getPlugLabel().findColour (juce::Label::textColourId), juce::Colour (0, 128, 0));
    EXPECT_TRUE (status.getMidiInButton().isEnabled());
    EXPECT_TRUE (status.getHiResButton().isEnabled());

    status.getPluggedPin().set (false);
    EXPECT_EQ (status.getPlugLabel().findColour (juce::Label::textColourId), juce::Colour (255, 0, 0));

    for (auto* button : { &status.getMidiInButton(), &status.getMidiOutButton(), &status.getHiResButton() })
    {
        EXPECT_FALSE (button->isEnabled()) << button->getName();
        EXPECT_TRUE (button->getToggleState()) << "offline keeps the switch as it was: " << button->getName();
    }

    status.setStates (false, false, false, true);
    // Plugged in again before the check, because an offline strip disables the button anyway and
    // the lock would not be what is tested.
    status.getPluggedPin().set (true);
    EXPECT_FALSE (status.getHiResButton().isEnabled()) << "a read-only controller's pairing is not changed";

    // Attached after setStates, so the count covers the feedback store alone. Feedback comes in on
    // one pin and the user's choice leaves on another, which keeps the device from being sent its
    // own state.
    Fired hiRes (status.getEnableHiResPin());
    status.getHiResFeedbackPin().set (true);
    EXPECT_TRUE (status.getHiResButton().getToggleState());
    EXPECT_EQ (hiRes.count, 0) << "the device's own state is shown, not sent back";
}

TEST_F (MidiControllerStripTest, ClicksDriveTheDeviceAndASwitchForAMissingPortTurnsItselfOff)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    const auto device = plugPad();
    midi::MidiControllerStripWiring wiring (status, strips.takeOver, device, false);
    EXPECT_EQ (status.getPlugLabel().getText(), "Online") << "the plug state is taken at once";
    EXPECT_TRUE (status.getMidiInButton().getToggleState());
    // Stops the test here if the input is missing, as the next line dereferences the pointer.
    ASSERT_NE (device->getEventMappingSet().getInput ("allTakeOver"), nullptr);
    Fired all (*device->getEventMappingSet().getInput ("allTakeOver"));
    Fired none (*device->getEventMappingSet().getInput ("noTakeOver"));

    editors_test::ShownOnScreen screen (strips, { 380, 380 });
    // The wiring left the input switched on, so the first click turns it off and the second turns
    // it on again.
    ASSERT_TRUE (screen.click (status.getMidiInButton(), { 10, 15 }, 1, [&] { return ! device->getEnablingInputPin().get(); }));
    EXPECT_FALSE (status.getEnableMidiInPin().get());
    ASSERT_TRUE (screen.click (status.getMidiInButton(), { 10, 15 }, 1, [&] { return device->getEnablingInputPin().get(); }));

    // Put into a known off state without telling listeners, so that the click below is an attempt
    // to switch the output on.
    status.getMidiOutButton().setToggleState (false, juce::dontSendNotification);
    int outClicks = 0;
    // The button is off both before the click and after it has turned itself back, so its state
    // cannot show that the click arrived. The counter does, and at least one is enough.
    status.getMidiOutButton().onClick = [&] { ++outClicks; };
    ASSERT_TRUE (screen.click (status.getMidiOutButton(), { 10, 15 }, 1, [&] { return outClicks >= 1; }));
    EXPECT_FALSE (status.getMidiOutButton().getToggleState()) << "the pad has no output";
    EXPECT_FALSE (status.getEnableMidiOutPin().get());
    EXPECT_FALSE (device->getOutputEnablingPin().get());

    ASSERT_TRUE (screen.click (strips.takeOver.getAllButton(), 1, [&] { return all.count == 1; }));
    ASSERT_TRUE (screen.click (strips.takeOver.getNoneButton(), 1, [&] { return none.count == 1; }));
    // Checked again after the other button was clicked: None must not fire the All input as well.
    EXPECT_EQ (all.count, 1);
}

TEST_F (MidiControllerStripTest, TheStripIsUnwiredWhenItsDeviceGoes)
{
    auto device = plugPad();
    {
        // The read-only flag is true here, which disables the buttons although the device is
        // plugged.
        midi::MidiControllerStripWiring wiring (status, strips.takeOver, device, true);
        EXPECT_FALSE (strips.takeOver.getAllButton().isEnabled()) << "a built-in controller";
        EXPECT_FALSE (status.getHiResButton().isEnabled());
        wiring.unwire();
        EXPECT_FALSE (wiring.isWired());
        EXPECT_TRUE (status.getEnableMidiInPin().getConnections().empty());
        EXPECT_FALSE (device->getPlugStatePin().isConnectedTo (&status.getPluggedPin()));
    }

    // The device's mapping goes; the strip stays in its tab and is still clicked.
    device = nullptr;
    status.getMidiInButton().setToggleState (false, juce::sendNotificationSync);
    status.getMidiOutButton().setToggleState (true, juce::sendNotificationSync);
    // The read-only wiring had disabled this button, and a disabled button ignores triggerClick().
    // The click is also posted and not made at once, hence the messages run afterwards.
    strips.takeOver.getAllButton().setEnabled (true);
    strips.takeOver.getAllButton().triggerClick();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (status.getPlugLabel().getText(), "Offline");
    EXPECT_TRUE (status.getMidiOutButton().getToggleState()) << "no port check for a device that is gone";
}

} // namespace midi_controller_strip_test
