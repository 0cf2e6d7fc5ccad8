// The keyboard controller the program starts with, and the user's pick kept in the settings.
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "mapping/mapped/PluginHolder.h"
#include "mapping/control/KeyboardSingleEventMappingWindow.h"
#include "midi/editors/ControllerInfoWindow.h"
#include "program/framework/KeyboardFocusWatch.h"
#include "program/marlowfen/ControllerEditorPage.h"
#include "program/marlowfen/EditorCommands.h"
#include "program/marlowfen/KeyboardControllerChoice.h"
#include "program/marlowfen/KeyboardSettingsGroup.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/SettingsManager.h"
#include "tests/mapping/KeyWindow.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/program/ProgramSessionFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11OtherApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace keyboard_controller_choice_test
{

using marlowfen_program::KeyboardControllerChoice;
using Ids = marlowfen_engine::MarlowfenSettingsProvider;

/** Answers the next modal component once it runs (its modal loop would wait for the user),
    noting whether it was a window of the type on screen, whole. */
template <typename Wanted>
class ModalAnswerer : private juce::Timer
{
public:
    ModalAnswerer() { startTimer (20); }

    bool answered = false, wasWantedAndShowing = false;

private:
    void timerCallback() override
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            answered = true;
            const auto* parent = modal->getParentComponent();
            wasWantedAndShowing = dynamic_cast<Wanted*> (modal) != nullptr && modal->isShowing() && modal->getWidth() > 300
                                  && modal->getHeight() > 200 && (parent == nullptr || parent->getLocalBounds().contains (modal->getBounds()));
            stopTimer();
            modal->exitModalState (0);
        }
    }
};

class KeyboardControllerChoiceTest : public ::testing::Test
{
protected:
    KeyboardControllerChoiceTest() { manager.addProvider (provider); }

    ~KeyboardControllerChoiceTest() override
    {
        world.centre.clearControllerMappings();
        folder.deleteRecursively();
    }

    int storedId() const
    {
        settings::ControllerMappingPropertyValue stored;
        stored.fromString (manager.copyValue (Ids::keyboardControllerMapping).toString());
        return stored.getControllerId();
    }

    void store (int controllerId)
    {
        manager.setValue (Ids::keyboardControllerMapping,
                          settings::PropertyValue (settings::ControllerMappingPropertyValue ({}, {}, controllerId, false, false, false)));
    }

    static juce::String modelOf (const core::Ref<control::Controller>& controller)
    {
        return controller != nullptr ? controller->getDocument().getInfo().getProperty (control::ControllerInfo::model) : "none";
    }

    /** The id of the built-in controller of that model. */
    int idOf (const juce::String& model)
    {
        KeyboardControllerChoice probe (manager, world.centre, folder, "en");
        auto* list = probe.getMapping().getControllerList();

        for (int i = 0; i < list->size (false); ++i)
            if (modelOf (list->getController (i)) == model)
                return list->getController (i)->getDocument().getId();

        return 0;
    }

    const juce::File folder { test_support::createUniqueTempFolder ("keyboard-choice") };
    mapping_test::KeyboardWorld world;
    settings::SettingsManager manager;
    Ids provider { 0, folder };
};

TEST_F (KeyboardControllerChoiceTest, AFreshInstallationFollowsTheLanguageAndAStoredChoiceWins)
{
    const int azerty = idOf ("PC AZERTY");
    ASSERT_NE (azerty, 0);
    world.centre.clearControllerMappings();

    struct Case
    {
        const char* language;
        int stored;
        const char* expected;
    };

    const Case cases[] = {
        { "en", 0, "PC QWERTY" },
        { "fr", 0, "PC AZERTY" },
        { "de", 0, "PC QWERTY" },
        { "en", azerty, "PC AZERTY" },
        { "fr", 123456, "PC AZERTY" }, // an id no controller has counts as no choice
        { "en", -1, "PC QWERTY" },
    };

    for (const auto& c : cases)
    {
        store (c.stored);
        KeyboardControllerChoice choice (manager, world.centre, folder, c.language);
        EXPECT_EQ (modelOf (choice.getMapping().getController()), c.expected) << c.language << " " << c.stored;
        EXPECT_EQ (storedId(), c.stored) << "the start-up's own choice is not stored";
        world.centre.clearControllerMappings();
    }
}

TEST_F (KeyboardControllerChoiceTest, APickIsStoredAtOnceAndTheKeyboardPageShowsTheMapping)
{
    const int azerty = idOf ("PC AZERTY");
    world.centre.clearControllerMappings();
    marlowfen_program::KeyboardSettingsGroup group (world.centre);
    EXPECT_FALSE (group.isAvailable()) << "no keyboard mapping yet";

    KeyboardControllerChoice choice (manager, world.centre, folder, "en");
    ASSERT_TRUE (group.isAvailable());
    const auto page = group.createComponent();
    ASSERT_NE (page, nullptr);
    page->setSize (800, 500);

    auto* list = choice.getMapping().getControllerList();

    for (int i = 0; i < list->size (false); ++i)
        if (list->getController (i)->getDocument().getId() == azerty)
            choice.getMapping().setController (list->getController (i));

    test_support::runPostedMessages();
    EXPECT_EQ (storedId(), azerty);
}

TEST_F (KeyboardControllerChoiceTest, TheKeyboardPageLearnsInTheCommandTreeAndEditsInformationInItsDialog)
{
    KeyboardControllerChoice choice (manager, world.centre, folder, "en");
    marlowfen_program::KeyboardSettingsGroup group (world.centre);
    const auto page = group.createComponent();
    ASSERT_NE (page, nullptr);
    // In a window, as the Preferences show it.
    juce::DocumentWindow window ("Preferences", juce::Colours::lightgrey, 0);
    window.setContentNonOwned (page.get(), false);
    window.setBounds (0, 0, 800, 600);
    window.setVisible (true);

    marlowfen_program::ControllerEditorPage* editor = nullptr;

    for (auto* child : page->getChildren())
        if (auto* found = dynamic_cast<marlowfen_program::ControllerEditorPage*> (child))
            editor = found;

    ASSERT_NE (editor, nullptr);
    auto& toolbar = editor->getControllersEditor().getToolbar();

    for (const auto* text : { "+", "x2", "-", "i", "->[]", "[]->" })
        EXPECT_NE (toolbar.findButton (text), nullptr) << text;

    auto& mapping = choice.getMapping();
    auto& tree = editor->getMappingsEditor();
    EXPECT_TRUE (tree.isReadOnly()) << "the built-in controller is only shown";
    EXPECT_FALSE (toolbar.findButton ("i")->isEnabled());

    // A copy of it asks for its information, then is attached and editable.
    {
        ModalAnswerer<control::ControllerInfoWindow> cancel;
        toolbar.findButton ("x2")->triggerClick();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cancel.answered; }));
        EXPECT_TRUE (cancel.wasWantedAndShowing) << "no information dialog on screen";
    }

    ASSERT_NE (mapping.getController(), nullptr);
    EXPECT_FALSE (mapping.getController()->isBuiltin());
    EXPECT_FALSE (tree.isReadOnly());
    ASSERT_TRUE (toolbar.findButton ("i")->isEnabled());

    // The button's dialog shows inside the window, not inside the button.
    {
        ModalAnswerer<control::ControllerInfoWindow> cancel;
        toolbar.findButton ("i")->triggerClick();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cancel.answered; }));
        EXPECT_TRUE (cancel.wasWantedAndShowing) << "the information dialog is not on screen";
    }

    // A command's key is learnt in the keyboard's learn window.
    {
        ModalAnswerer<control::KeyboardSingleEventMappingWindow> cancel;
        tree.startLiveMapping (world.deck.fire, -1);
        EXPECT_TRUE (cancel.wasWantedAndShowing) << "no learn window on screen";
    }

    window.clearContentComponent();
}

TEST (KeyboardControllerChoice, TheUserLanguageIsTwoLowerCaseLetters)
{
    const auto language = KeyboardControllerChoice::getUserLanguage();
    EXPECT_EQ (language.length(), 2);
    EXPECT_TRUE (language.containsOnly ("abcdefghijklmnopqrstuvwxyz")) << language;
}

/** The main editor's own commands, registered as the editor registers them before the keyboard. */
struct EditorCommands : control::Controlled
{
    EditorCommands()
    {
        for (const auto& info : marlowfen_program::editor_commands::describe (true))
            addApplicationCommand (info);
    }
};

/** The program as its editor starts: the session's commands and the editor's are registered, with
    the program's aliases, before the keyboard's controller is read. */
class KeyboardAtStartTest : public program_session::ProgramSessionFixture
{
protected:
    KeyboardAtStartTest()
    {
        manager.addProvider (provider);
        auto* registry = control::KeyboardPresetRegistry::getInstance();
        registry->clear();
        registry->registerBuiltInPresets ([this] { return ++ids; });
    }

    ~KeyboardAtStartTest() override
    {
        centre.clearControllerMappings();
        control::KeyboardPresetRegistry::deleteInstance();
        mapped::PluginHolder::deleteInstance();
        controllers.deleteRecursively();
    }

    /** This product's session, or the same with the drumming grid, and the editor's commands. */
    void start (bool drumming)
    {
        auto options = makeOptions();
        options.features = program::Features::getGlobal();
        *options.features.findFlag ("Drumming") = drumming;
        startSession (std::move (options));
        centre.addControllable (commands);
    }

    struct Entries
    {
        int live = 0;
        juce::StringArray waiting;
    };

    /** The entries of the keyboard controller a user of that language starts with: those that drive
        a command, and the controls of those still waiting for theirs. */
    Entries entriesAtStart (const juce::String& language)
    {
        KeyboardControllerChoice choice (manager, centre, controllers, language);
        const auto& circuit = static_cast<control::KeyboardEventMappingSet&> (choice.getMapping().getEventMappingSet()).getCircuit();
        juce::XmlElement written ("input-mappings");
        circuit.writeXml (written, &aliases);
        Entries entries { circuit.size(), {} };

        // The pending entries are written after the live ones.
        for (int i = circuit.size(); i < written.getNumChildElements(); ++i)
            entries.waiting.add (written.getChildElement (i)->getStringAttribute ("control"));

        centre.clearControllerMappings();
        return entries;
    }

    /** The entries of the controller of each language: the QWERTY one has one tempo key more. */
    static constexpr std::pair<const char*, int> entryCounts[] = { { "en", 93 }, { "fr", 92 } };

    lube::Id ids;
    const juce::File controllers { test_support::createUniqueTempFolder ("keyboard-at-start") };
    settings::SettingsManager manager;
    Ids provider { 0, controllers };
    EditorCommands commands;
};

// The two built-in keyboard controllers name commands that exist by the time the editor reads
// them: only the drumming grid's pads, which this product does not have, wait, and the output's
// key, whose command the renderer registers (this session has none).
TEST_F (KeyboardAtStartTest, EveryEntryButTheDrummingPadsDrivesItsCommandAtStart)
{
    start (false);

    for (const auto& [language, total] : entryCounts)
    {
        const auto entries = entriesAtStart (language);
        EXPECT_EQ (entries.live + entries.waiting.size(), total) << language;
        EXPECT_EQ (entries.waiting.size(), 33) << language;

        for (const auto& control : entries.waiting)
            EXPECT_TRUE (control.startsWith ("fam(DrummingPadColumn") || control == "fam(Video)[0x1].ToggleExternalDisplay")
                << language << ": " << control;
    }
}

TEST_F (KeyboardAtStartTest, WithTheDrummingGridEveryEntryDrivesItsCommandAtStart)
{
    start (true);

    for (const auto& [language, total] : entryCounts)
    {
        const auto entries = entriesAtStart (language);
        EXPECT_EQ (entries.live, total - 1) << language;
        EXPECT_EQ (entries.waiting.joinIntoString (", "), "fam(Video)[0x1].ToggleExternalDisplay") << language;
    }
}

/** The English controller's tempo keys typed through the X server, in the US layout the test
    display starts with, at a window the controller hears as the main window does, moving the
    session's own beat clock. Only keys typed without shift, and no other layout: the toolkit does
    not follow a layout changed while it runs, and a shifted "plus" typed by xdotool into Xvfb now
    and then never arrived. The documents' other entries are checked by ControllerDocumentTest. */
TEST_F (KeyboardAtStartTest, TheTempoKeysStepTapAndRestartTheBeatAsTheToolbarDoes)
{
    if (! mapping_test::haveXKeyboardTools())
        GTEST_SKIP() << "xdotool is needed";

    start (false);
    KeyboardControllerChoice choice (manager, centre, controllers, "en");
    mapping_test::KeyWindow window;
    window.addKeyListener (&choice.getMapping());
    ASSERT_TRUE (window.takeFocus());
    auto& beat = *session->getBeatDeviceController();
    auto& clock = *session->getBeatClock();
    const auto bpm = [&beat] { return beat.getBpm(); };
    // A loaded machine under a sanitizer can take seconds to bring a key through the X server.
    constexpr int patience = 30000;

    // One step a key: "minus" slower, "equal" faster.
    for (const auto direction : { -1.0, 1.0 })
    {
        const auto* keysym = direction < 0 ? "minus" : "equal";
        const auto before = bpm();
        ASSERT_TRUE (mapping_test::typeKeys ({ "key", keysym }));
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return (bpm() - before) * direction > 0.05; }, patience)) << keysym;
        // A step key held repeats after half a second: a stalled release may add a step, never many.
        EXPECT_LT (std::abs (bpm() - before), 1.0) << keysym;
    }

    // Taps a half second apart make 120 BPM. The taps are timed as they arrive, and a busy machine
    // may hold one up enough that they disagree: then the next round's taps agree afresh.
    beat.setBpm (60.0);

    for (int round = 0; round < 4 && bpm() == 60.0; ++round)
    {
        ASSERT_TRUE (mapping_test::typeKeys ({ "key", "--delay", "500", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace" }));
        test_support::runMessageLoopUntil ([&] { return bpm() != 60.0; }, 2000);
    }

    EXPECT_NEAR (bpm(), 120.0, 15.0);

    // The reset key restarts the beat from its first.
    clock.start (6 * 500.0);
    ASSERT_TRUE (mapping_test::typeKeys ({ "key", "Delete" }));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&clock] { return clock.getPositionUnits() == 0.0; }, patience));

    // Held, the tempo key repeats as the toolbar's button does, and stops with the key.
    const auto before = bpm();
    ASSERT_TRUE (mapping_test::typeKeys ({ "keydown", "minus" }));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return bpm() < before - 0.35; }, patience)) << "repeats";
    ASSERT_TRUE (mapping_test::typeKeys ({ "keyup", "minus" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! juce::KeyPress::isKeyCurrentlyDown ('-'); }, patience));
    const auto released = bpm();
    test_support::runMessageLoopFor (500);   // four repeats' time: none may come
    EXPECT_EQ (bpm(), released);

    window.removeKeyListener (&choice.getMapping());
}

// A tempo key held while another application takes the keyboard: its release goes there, and the
// key stops repeating all the same; back in the window, its next press is a step again, not taken
// for the same key still held.
TEST_F (KeyboardAtStartTest, AKeyHeldWhileAnotherApplicationTakesTheKeyboardIsLetGo)
{
    if (! mapping_test::haveXKeyboardTools())
        GTEST_SKIP() << "xdotool is needed";

    start (false);
    KeyboardControllerChoice choice (manager, centre, controllers, "en");
    mapping_test::KeyWindow window;
    window.addKeyListener (&choice.getMapping());
    program::KeyboardFocusWatch watch (window, choice.getMapping().getEventPool());
    test_support::X11OtherApplication other;
    ASSERT_TRUE (other.isOpen());
    ASSERT_TRUE (window.takeFocus());
    auto& beat = *session->getBeatDeviceController();
    const auto bpm = [&beat] { return beat.getBpm(); };
    constexpr int patience = 30000;

    auto before = bpm();
    ASSERT_TRUE (mapping_test::typeKeys ({ "keydown", "minus" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return bpm() < before - 0.35; }, patience)) << "the held key never repeated";

    ASSERT_TRUE (other.takeKeyboardFocus());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! window.hasKeyboardFocus (true); }, patience));
    ASSERT_TRUE (mapping_test::typeKeys ({ "keyup", "minus" }));
    // The repeats stop: four repeats' time passes with no step once the key is let go.
    auto letGo = bpm();
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) patience; juce::Time::getMillisecondCounter() < end;)
    {
        letGo = bpm();
        test_support::runMessageLoopFor (500);
        if (bpm() == letGo)
            break;
    }
    EXPECT_EQ (bpm(), letGo) << "the key went on repeating in the other application";

    ASSERT_TRUE (window.takeFocus());
    before = bpm();
    ASSERT_TRUE (mapping_test::typeKeys ({ "key", "minus" }));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return bpm() < before - 0.05; }, patience)) << "the next press was taken for the key still held";
    window.removeKeyListener (&choice.getMapping());
}

} // namespace keyboard_controller_choice_test
