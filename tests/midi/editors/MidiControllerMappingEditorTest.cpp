/*
 * Drives the settings editor of a MIDI device, a row of device strip and take-over buttons above a
 * controller editor, against a fake input named Pad. The fixture builds the shared controller
 * list, a scanned input and a mapping bound to it; the tests then give the mapping a controller,
 * pass it to edit() and compare its pins with the widgets. Both directions are checked: stores
 * into the pins must show in the row, and clicks on the row must reach the pins. The attached
 * controller decides whether the row is locked. After another mapping, clear() or the editor's
 * end, the old mapping must no longer be wired.
 */
#include "control/ControlCenter.h"
#include "mapping/control/ControllerFactory.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/editors/ControllerInfoWindow.h"
#include "midi/editors/MidiControllerMappingEditor.h"
#include "midi/input/MidiInputs.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace midi_controller_mapping_editor_test
{

/** Counts the stores into a pin. */
struct Fired : mapping::ChipPinListener
{
    // Counting starts here, so stores made before construction are not in the count. The pin is
    // held by reference and must outlive this object, whose destructor unregisters from it.
    explicit Fired (mapping::ChipPin& watched) : pin (watched) { pin.addListener (this); }
    ~Fired() { pin.removeListener (this); }
    void pinChanged (mapping::ChipPin*) override { ++count; }

    mapping::ChipPin& pin;
    int count = 0;
};

/** The built-in MIDI controllers as the program lists them, for as long as a test runs. */
struct BuiltInList
{
    BuiltInList()
    {
        // Attaching a built-in controller reads its mappings, which name the built-in presets.
        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            // The registry is one instance for the whole process and is not emptied by the
            // destructor below, so only the first fixture of a run gets here; later ones find
            // presets and skip the filling.
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }

        midi::createMidiControllerList (midi::getBuiltInMidiControllers(), false);
    }

    // The controller list is a global that is made anew for each fixture, so it has to be deleted
    // here before the next one creates its own.
    ~BuiltInList() { midi::deleteMidiControllerList(); }
};

class MidiControllerMappingEditorTest : public ::testing::Test
{
protected:
    // The order matters: the input is plugged, found by the scan and announced through posted
    // messages before the mapping is given its name, so that the mapping is bound to a device
    // already known. The size of 1000 by 400 is what the layout numbers in the first test are
    // worked out from.
    MidiControllerMappingEditorTest()
    {
        factory.initialise (folder);
        devices.plugInput ("Pad");
        inputs.scan();
        test_support::runPostedMessages();
        pad->getInputDeviceNamePin().set ("Pad");
        editor->setSize (1000, 400);
    }

    // The editor goes first, while the mapping it is wired to still exists. The controller is then
    // detached while the built-in list is alive, as members are destroyed only after this body.
    ~MidiControllerMappingEditorTest() override
    {
        editor = nullptr;
        pad->setController ({});
        folder.deleteRecursively();
    }

    // Makes a controller that is not in the built-in list, which is what leaves the row unlocked.
    // Each call returns a new one.
    core::Ref<control::Controller> userController() const
    {
        control::ControllerInfo info;
        info.setProperty (control::ControllerInfo::model, "My Pad");
        return factory.createController (1, info, nullptr);
    }

    // True only when both buttons are disabled; a single enabled one gives false.
    bool locked() const { return ! editor->getTakeOver().getAllButton().isEnabled() && ! editor->getStatus().getHiResButton().isEnabled(); }

    const juce::File folder = test_support::createUniqueTempFolder ("midi-mapping-editor-");
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    // Members are built in this order and destroyed in reverse: inputs refers to devices, and the
    // mapping to centre and inputs, so each must stay below what it uses.
    BuiltInList builtIns;
    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    core::Ref<midi::MidiControllerMapping> pad { new midi::MidiControllerMapping (centre, inputs) };
    std::unique_ptr<midi::MidiControllerMappingEditor> editor = std::make_unique<midi::MidiControllerMappingEditor>();
};

TEST_F (MidiControllerMappingEditorTest, TheRowSitsAboveTheControllerEditorAndItsTitlesFollowTheLanguage)
{
    // 1000 * 31 / 48 is 645.8, cut to 645. The take-over frame gets the remaining 355, so the two
    // fill the width without a gap.
    EXPECT_EQ (editor->getDeviceFrame().getBounds(), juce::Rectangle<int> (0, 0, 645, 60)) << "31/48 of 1000, the fraction dropped";
    EXPECT_EQ (editor->getTakeOverFrame().getBounds(), juce::Rectangle<int> (645, 0, 355, 60));
    EXPECT_EQ (editor->getMappingEditor().getBounds(), juce::Rectangle<int> (0, 60, 1000, 340));
    // The frame of 645 by 60 loses 20 pixels left and right and 15 above and below, which leaves
    // 605 by 30.
    EXPECT_EQ (editor->getStatus().getBounds(), juce::Rectangle<int> (20, 15, 605, 30)) << "inside the frame's insets";
    EXPECT_EQ (editor->getDeviceFrame().getTitle(), "Device");
    EXPECT_EQ (editor->getTakeOverFrame().getTitle(), "Take-Over Batch");
    EXPECT_EQ (editor->getMappingEditor().getControllersEditor().getModel().getNumRows(), midi::midiControllerList->size (true))
        << "the controllers offered are the MIDI ones";

    // The second title starts as "Take-Over Batch" but is translated under the key "Take-Over".
    // This is why it reads "Take-Over" once the language is taken away again, and not the text it
    // began with.
    const char* const french = "language: French\n\"Device\" = \"Appareil\"\n\"Take-Over\" = \"Reprise\"\n";
    auto& localisation = *babylon::Localisation::getInstance();
    localisation.registerLanguage (babylon::french, french, std::strlen (french));
    localisation.setLanguage (babylon::french);
    EXPECT_EQ (editor->getDeviceFrame().getTitle(), "Appareil");
    EXPECT_EQ (editor->getTakeOverFrame().getTitle(), "Reprise");
    // The localisation is a single shared instance, so going back to no language also keeps French
    // out of the tests that run later.
    localisation.setLanguage (babylon::noLanguage);
    EXPECT_EQ (editor->getTakeOverFrame().getTitle(), "Take-Over");
}

TEST_F (MidiControllerMappingEditorTest, TheRowDrivesTheDeviceAndIsLockedUnlessItsControllerIsTheUsers)
{
    pad->setController (userController());
    ASSERT_TRUE (editor->edit (pad));
    EXPECT_EQ (editor->getMapping(), pad);
    auto& status = editor->getStatus();
    EXPECT_EQ (status.getPlugLabel().getText(), "Online");
    EXPECT_FALSE (locked());

    // The device's pairing changed from elsewhere shows, without being sent back.
    Fired hiResStores (pad->getHiResPin());
    // Each store shows in the button at once, with no messages run. The count of 2 covers just
    // these two stores; an echo from the strip would raise it.
    pad->getHiResPin().set (true);
    EXPECT_TRUE (status.getHiResButton().getToggleState());
    pad->getHiResPin().set (false);
    EXPECT_FALSE (status.getHiResButton().getToggleState());
    EXPECT_EQ (hiResStores.count, 2);

    // The user's controller comes last on purpose: the row is locked by the first two cases, so
    // the third proves that the lock is also lifted again.
    const std::tuple<const char*, core::Ref<control::Controller>, bool> controllers[] = {
        { "built in", midi::midiControllerList->getController (0), true }, { "none", {}, true }, { "the user's", userController(), false }
    };

    for (const auto& [name, controller, isLocked] : controllers)
    {
        pad->setController (controller);
        // The lock is looked at only after the posted messages have run, since the editor may
        // learn of the new controller through them.
        test_support::runPostedMessages();
        EXPECT_EQ (locked(), isLocked) << name;
        EXPECT_EQ (editor->getTakeOver().getNoneButton().isEnabled(), ! isLocked);
    }
}

TEST_F (MidiControllerMappingEditorTest, ClicksSwitchTheDeviceAndPickingABuiltInControllerLocksTheRow)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    pad->setController (userController());
    editor->edit (pad);
    auto& status = editor->getStatus();
    // Registered before the click, so that the count of 1 awaited below can come only from the All
    // button.
    Fired all (*pad->getEventMappingSet().getInput ("allTakeOver"));
    editors_test::ShownOnScreen screen (*editor, { 300, 200 });

    // The lambda is the effect the click must have. Input starts enabled and pairing off, so each
    // condition is false until its click arrives.
    ASSERT_TRUE (screen.click (status.getMidiInButton(), { 10, 15 }, 1, [&] { return ! pad->getEnablingInputPin().get(); }));
    ASSERT_TRUE (screen.click (status.getHiResButton(), { 10, 15 }, 1, [&] { return pad->getHiResPin().get(); }));
    ASSERT_TRUE (screen.click (editor->getTakeOver().getAllButton(), 1, [&] { return all.count == 1; }));

    // The first controller of the list is built in: choosing it attaches it and locks the row.
    auto& list = editor->getMappingEditor().getControllersEditor().getListBox();
    // The list must be taller than one row, otherwise the centre of row 0 might not be a visible
    // point to click.
    ASSERT_GT (list.getHeight(), list.getRowHeight());
    ASSERT_TRUE (screen.click (list, list.getRowPosition (0, true).getCentre(), 1,
                               [&] { return pad->getController() == midi::midiControllerList->getController (0); }));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (locked());
}

TEST_F (MidiControllerMappingEditorTest, TheInformationButtonOpensTheControllerInfoDialog)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    pad->setController (userController());
    editor->edit (pad);
    editors_test::ShownOnScreen screen (*editor, { 300, 200 });

    /** The dialog runs its own loop: it is cancelled from there once it shows. */
    struct Cancel : juce::Timer
    {
        void timerCallback() override
        {
            if (auto* dialog = dynamic_cast<control::ControllerInfoWindow*> (juce::Component::getCurrentlyModalComponent()); dialog != nullptr && dialog->isShowing())
            {
                shown = true;
                dialog->exitModalState (0);
            }
        }

        bool shown = false;
    } cancel;

    // Started before the click, because nothing after the click can be relied on to run while the
    // dialog is open.
    cancel.startTimer (20);
    auto& info = *editor->getMappingEditor().getControllersEditor().getToolbar().findButton ("i");
    ASSERT_TRUE (info.isEnabled());
    // Both halves are needed: without the shown flag the condition would already hold before the
    // dialog has opened.
    ASSERT_TRUE (screen.click (info, 1, [&] { return cancel.shown && juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ (pad->getController()->getDocument().getInfo().getProperty (control::ControllerInfo::model), "My Pad") << "cancelled";
}

TEST_F (MidiControllerMappingEditorTest, AMappingLeftOrOutlivingTheEditorIsNoLongerWired)
{
    core::Ref<midi::MidiControllerMapping> other (new midi::MidiControllerMapping (centre, inputs));
    other->getInputDeviceNamePin().set ("Other");
    pad->setController (userController());
    editor->edit (pad);
    // Goes straight from one mapping to the other without clear(), so edit() itself has to unwire
    // the first.
    editor->edit (other);

    auto& status = editor->getStatus();
    EXPECT_EQ (status.getPlugLabel().getText(), "Offline") << "the other device is not plugged";
    EXPECT_FALSE (pad->getPlugStatePin().isConnectedTo (&status.getPluggedPin()));
    EXPECT_FALSE (status.getEnableMidiInPin().isConnectedTo (&pad->getEnablingInputPin()));
    pad->getHiResPin().set (true);
    EXPECT_FALSE (status.getHiResButton().getToggleState()) << "the left mapping's pairing is not shown";

    // With no mapping there is no controller either, and the row locks as it does for a mapping
    // without one.
    editor->clear();
    EXPECT_EQ (editor->getMapping(), nullptr);
    EXPECT_TRUE (status.getEnableMidiInPin().getConnections().empty());
    EXPECT_TRUE (locked());

    // Destroyed while the mappings live on: their changes reach nothing of it.
    editor->edit (pad);
    editor = nullptr;
    // The pairing was set to true above, so this is a real change of value and would be passed on
    // if a listener of the destroyed editor were still registered.
    pad->getHiResPin().set (false);
    pad->setController ({});
    pad->getPlugStatePin().set (false);
    EXPECT_TRUE (pad->getEnablingInputPin().getConnections().empty());
}

} // namespace midi_controller_mapping_editor_test
