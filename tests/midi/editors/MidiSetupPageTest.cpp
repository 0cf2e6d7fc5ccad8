/*
 * Opens the MIDI setup page over a setup fed by fake devices and checks that its tabs follow the
 * devices. Plugging takes effect through a scan and the posted messages after it, upon which an
 * open page rebuilds its tabs. The setup outlives the page, so mappings and the last tab looked at
 * survive closing and reopening it. The tests cover the empty page, adding, unplugging and
 * removing devices, and the colour a tab takes while its device sends.
 */
#include "control/ControlCenter.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/editors/MidiSetupComponent.h"
#include "midi/input/MidiInputs.h"
#include "midi/setup/MidiSetup.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_setup_page_test
{

using juce::MidiMessage;

class MidiSetupPageTest : public ::testing::Test
{
protected:
    MidiSetupPageTest() { inputs.setAutoOpen (true); }

    /** A device with an input and an output of the same hardware; the input's identifier. */
    juce::String plug (const juce::String& name)
    {
        // The shared group is what marks the output and the input as one piece of hardware. The
        // returned identifier is needed later to unplug the device or to send from it.
        const auto group = "hw-" + name;
        devices.plugOutput (name + " out", group);
        return devices.plugInput (name, group);
    }

    void scan()
    {
        // The scan alone does not update an open page; what it found is passed on by the messages
        // run next.
        inputs.scan();
        test_support::runPostedMessages();
    }

    std::unique_ptr<midi::MidiSetupComponent> openPage()
    {
        // Each page is built on the fixture's one setup, so a second page sees what the first one
        // left there.
        auto page = std::make_unique<midi::MidiSetupComponent> (setup, centre);
        page->setHyperlink ("Help", juce::URL ("http://127.0.0.1/help"));
        page->setSize (600, 300);
        return page;
    }

    static juce::StringArray tabNames (midi::MidiSetupComponent& page) { return page.getTabbedComponent().getTabNames(); }

    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    // Refers to inputs and centre, so it must be declared after them and is destroyed before them.
    midi::MidiSetup setup { inputs, centre };
};

TEST_F (MidiSetupPageTest, WithoutDevicesThePageShowsTheLinkAndNoButton)
{
    const auto page = openPage();
    EXPECT_EQ (page->getNumTabs(), 0);
    ASSERT_NE (page->getHyperlink(), nullptr);
    EXPECT_TRUE (page->getHyperlink()->isVisible());
    // Half the page height plus 45, which is 195 for the 300 pixels set in openPage().
    EXPECT_EQ (page->getHyperlink()->getY(), 300 / 2 + 45);
    EXPECT_FALSE (page->getAddButton().isVisible());
    EXPECT_FALSE (page->getRemoveButton().isVisible());
}

TEST_F (MidiSetupPageTest, ATabPerDeviceRebuiltAsDevicesComeAndAnUnpluggedOneIsRemoved)
{
    const auto a = plug ("Pad A");
    plug ("VESK");
    scan();
    auto page = openPage();
    EXPECT_EQ (tabNames (*page), juce::StringArray ({ "Pad A" })) << "the companion device has no tab";
    EXPECT_FALSE (page->getHyperlink()->isVisible());
    EXPECT_EQ (page->getTabContent (0)->getStatus().getPlugLabel().getText(), "Online") << "the tab's strip is wired";

    plug ("Pad B");
    scan();
    ASSERT_EQ (tabNames (*page), juce::StringArray ({ "Pad A", "Pad B" }));
    // The rebuild adds the new tab at the end and leaves the first one selected.
    EXPECT_EQ (page->getTabbedComponent().getCurrentTabIndex(), 0);

    devices.unplug (a);
    scan();
    ASSERT_EQ (page->getNumTabs(), 2) << "an unplugged device keeps its tab";
    // Grey marks the unplugged device. The tab stays at its index, so the strip inside it can
    // still be asked and now reads "Offline".
    EXPECT_EQ (page->getTabbedComponent().getTabBackgroundColour (0), juce::Colour (200, 200, 200));
    EXPECT_EQ (page->getTabContent (0)->getStatus().getPlugLabel().getText(), "Offline");

    // The plugged tab is chosen first and the unplugged one second, so the button is seen both
    // disabled and enabled for the tab in front.
    page->getTabbedComponent().setCurrentTabIndex (1);
    ASSERT_TRUE (test_support::runPostedMessages()); // the tab bar tells of its choice later
    EXPECT_FALSE (page->getRemoveButton().isEnabled()) << "a plugged device is not removed";
    page->getTabbedComponent().setCurrentTabIndex (0);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (page->getRemoveButton().isVisible());
    ASSERT_TRUE (page->getRemoveButton().isEnabled());
    EXPECT_FALSE (page->getAddButton().isVisible());

    // Everything above runs without a screen; only removing the tab by its button needs a real
    // click.
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    editors_test::ShownOnScreen screen (*page, { 200, 200 });
    ASSERT_TRUE (screen.click (page->getRemoveButton(), 1, [&] { return tabNames (*page) == juce::StringArray ({ "Pad B" }); }));
    EXPECT_EQ (setup.getMappingOfDevice ("Pad A"), nullptr) << "its mapping is forgotten";

    page->getTabbedComponent().setCurrentTabIndex (0);
    // Called directly instead of through the button, as Pad B is still plugged and the button is
    // disabled for a plugged device. The tab goes later, so the loop waits for it.
    page->removeCurrentTab (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return page->getNumTabs() == 0; }));
    EXPECT_TRUE (page->getHyperlink()->isVisible()) << "the last tab gone, the link is back";
}

TEST_F (MidiSetupPageTest, ATabFlashesWhileItsDeviceSendsAndThePageRemembersItsTab)
{
    plug ("Pad A");
    const auto b = plug ("Pad B");
    scan();
    auto page = openPage();
    ASSERT_EQ (page->getNumTabs(), 2);
    const juce::Colour green (0, 128, 0), normal (237, 237, 237);

    // Five different notes, 36 to 40, sent in a burst by the second device only, which is why the
    // first tab must keep its normal colour.
    for (int i = 0; i < 5; ++i)
        devices.send (b, MidiMessage::noteOn (1, 36 + i, (std::uint8_t) 100));

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return page->getTabbedComponent().getTabBackgroundColour (1) == green; }));
    EXPECT_EQ (page->getTabbedComponent().getTabBackgroundColour (0), normal);
    // Nothing more is sent, so the tab has to fall back to its normal colour by itself while the
    // loop runs.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return page->getTabbedComponent().getTabBackgroundColour (1) == normal; }));

    page->getTabbedComponent().setCurrentTabIndex (1);
    // Closes the old page before the new one is built; assigning openPage() directly would have
    // both alive for a moment. No messages run in between, so the choice must be remembered
    // without waiting for them.
    page = nullptr;
    page = openPage();
    EXPECT_EQ (page->getTabbedComponent().getCurrentTabName(), "Pad B") << "the tab looked at last";
}

} // namespace midi_setup_page_test
