/*
 * Tests the mapping tree editor on a keyboard controller, from learning a key to searching,
 * translating, removing and showing a built-in controller read-only. Two tests send real clicks,
 * and one of them real keys, through the X server with xdotool; the others call the components
 * directly. A change goes into the mapping set or the search field first and reaches the tree
 * through the message loop, so tests run the loop before they look at rows. group() and rowNames()
 * read the tree's items, while row() needs the components made for them, and its result should be
 * fetched anew after a change.
 */
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "mapping/control/KeyboardSingleEventMappingWindow.h"
#include "mapping/PresetSelector.h"
#include "mapping/options/ValueOptionEditor.h"
#include "midi/editors/EventMappingGroupNode.h"
#include "midi/editors/EventMappingLeafNode.h"
#include "midi/editors/EventMappingRow.h"
#include "midi/editors/EventMappingTreeEditor.h"
#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace event_mapping_tree_editor_test
{

using control::ControllerInfo;

// True only if the program starts, ends within 10 seconds and exits with 0. It blocks without
// running the message loop, so the input it causes is handled only when the caller runs the loop
// afterwards.
bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

/** Gives the X focus to the window of the component. Done before its field is clicked: a field
    that is being edited closes when its window loses and regains the focus. */
bool focusWindowOf (juce::Component& component)
{
    // The component must be on the desktop, since getPeer() is null otherwise. On X11 the native
    // handle is the window's id, and --sync makes xdotool wait until the focus has moved.
    return run ({ "/usr/bin/xdotool", "windowfocus", "--sync", juce::String ((juce::pointer_sized_uint) component.getPeer()->getNativeHandle()) });
}

/** Keys typed through the X server into the focused window, then Return. "--" keeps a text such
    as "-5" from being read as an option of xdotool's. */
bool type (const juce::String& keys)
{
    // Success means only that xdotool sent the keys, 40 ms apart; whether the text arrived has to
    // be awaited on the message loop.
    return run ({ "/usr/bin/xdotool", "type", "--delay", "40", "--", keys }) && run ({ "/usr/bin/xdotool", "key", "Return" });
}

// Searches depth first and tests each child before its descendants, so the first match in that
// order wins. The parent itself is never a result.
template <typename Child>
Child* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Child*> (child))
            return found;

        if (auto* deeper = findChild<Child> (*child))
            return deeper;
    }

    return nullptr;
}

/** A user keyboard controller over the test deck, shown in the mapping tree. */
class EventMappingTreeEditorTest : public ::testing::Test
{
protected:
    EventMappingTreeEditorTest()
    {
        // The factory is one shared object, so each test points it at its own temporary folder.
        factory.initialise (folder);
        ControllerInfo info;
        info.setProperty (ControllerInfo::model, "My Keys");
        // No mappings are passed in, so each test starts with an empty set and adds the ones it
        // needs.
        mapping->setController (factory.createController (0, info, nullptr));
        editor.setSize (500, 400);
        editor.setControllerMapping (mapping);
    }

    ~EventMappingTreeEditorTest() override
    {
        // The editor drops its mapping while both objects are still whole; the folder is deleted
        // once nothing is shown from it.
        editor.setControllerMapping ({});
        folder.deleteRecursively();
    }

    // Null when the tree holds no group of that title. The search test relies on this, because a
    // group without a match leaves the tree.
    control::EventMappingGroupNode* group (const juce::String& title)
    {
        for (int i = 0; i < editor.getNumSubItems(); ++i)
            if (auto* node = dynamic_cast<control::EventMappingGroupNode*> (editor.getSubItem (i)); node != nullptr && node->getTitle() == title)
                return node;

        return nullptr;
    }

    /** The row the tree shows for the command, once its group is open. */
    control::EventMappingRow* row (const juce::String& name)
    {
        // Opens nothing itself: the caller opens the group and runs the message loop, and until
        // then the result is null. The row may sit at any depth inside the item's component.
        for (int i = 0; i < editor.getNumSubItems(); ++i)
            for (int j = 0; j < editor.getSubItem (i)->getNumSubItems(); ++j)
                if (auto* holder = editor.getTree().getItemComponent (editor.getSubItem (i)->getSubItem (j)))
                    if (auto* shown = findChild<control::EventMappingRow> (*holder); shown != nullptr && shown->getText() == name)
                        return shown;

        return nullptr;
    }

    // Reads the targets of the tree's items, not their components, so it works without a screen or
    // a run of the message loop. The cast relies on every item inside a group being a leaf node.
    juce::StringArray rowNames()
    {
        juce::StringArray names;

        for (int i = 0; i < editor.getNumSubItems(); ++i)
            for (int j = 0; j < editor.getSubItem (i)->getNumSubItems(); ++j)
                names.add (editor.getControlCenter().getControlName (
                    static_cast<control::EventMappingLeafNode*> (editor.getSubItem (i)->getSubItem (j))->getTarget()));

        return names;
    }

    const juce::File folder = test_support::createUniqueTempFolder ("mapping-tree-");
    mapping_test::KeyboardWorld world;
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    // Takes the centre of world, which must therefore stay declared above it.
    core::Ref<control::KeyboardControllerMapping> mapping { new control::KeyboardControllerMapping (world.centre) };
    control::EventMappingTreeEditor editor;
};

TEST_F (EventMappingTreeEditorTest, AKeyLearntInTheWindowIsFoundInTheTreeAndRemoved)
{
    if (! editors_test::ShownOnScreen::canClick() || ! juce::File ("/usr/bin/setxkbmap").existsAsFile())
        GTEST_SKIP() << "xdotool and setxkbmap are needed";

    // Sets the layout for the whole X server, so the keys sent below mean the same on a machine
    // set up for another language.
    ASSERT_TRUE (run ({ "/usr/bin/setxkbmap", "us" }));
    world.substitute.reset(); // the keys the X server reports
    editors_test::ShownOnScreen screen (editor, { 60, 60 });

    // The learn window, as a click on a command's create button opens it.
    control::KeyboardSingleEventMappingWindow* window = nullptr;
    // Stands in for the application's own starter. The cast relies on a keyboard mapping returning
    // this window type, and the modal state is what the click on OK is later seen to end.
    editor.setLiveMappingStarter ([&] (const control::ControlAddress& target, int index) {
        window = static_cast<control::KeyboardSingleEventMappingWindow*> (mapping->beginLearning (target, index, &editor));
        window->setVisible (true);
        window->enterModalState (true);
    });

    ASSERT_NE (group ("Deck"), nullptr);
    group ("Deck")->setOpen (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row ("Count") != nullptr && row ("Count")->isShowing(); }));
    EXPECT_EQ (row ("Count")->getNumMappingButtons(), 0);
    EXPECT_FALSE (row ("Count")->getRemoveButton().isVisible()) << "nothing to remove yet";
    ASSERT_TRUE (screen.click (row ("Count")->getCreateButton(), 1, [&] { return window != nullptr && window->isShowing(); }));

    // The key G, pressed in the window.
    window->grabKeyboardFocus();
    // The focus inside JUCE and the focus of the X server are separate; the key arrives only if
    // the window has the second and takes the first.
    ASSERT_TRUE (focusWindowOf (*window));
    ASSERT_TRUE (run ({ "/usr/bin/xdotool", "key", "g" }));
    // Allows a full minute, as the key passes through another process and the X server before the
    // mapper names it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mapping->getLiveMapper()->getWindowMessage().contains ("G"); }, 60000))
        << mapping->getLiveMapper()->getWindowMessage();

    // Another preset chosen in the list, and its value option changed with its editor.
    auto* presets = findChild<mapping::PresetSelector> (*window);
    ASSERT_NE (presets, nullptr);
    auto& list = mapping->getLiveMapper()->getPresetList();
    ASSERT_EQ (list.getNumRows(), 2) << "the presets of an integer command";
    ASSERT_EQ (list.getPreset (1)->getName(), "Direct Integer Button");
    // With true the position is relative to the list box itself, which is the component the click
    // is aimed at.
    const auto secondRow = presets->getListBox().getRowPosition (1, true);
    // Waits until the options view shows the clicked preset, because the value editor looked for
    // next belongs to that preset's options.
    ASSERT_TRUE (screen.click (presets->getListBox(), secondRow.getCentre(), 1,
                               [&] { return window->getOptionsView().getShownPreset() == list.getPreset (1); }));

    auto* value = findChild<mapping::ValueOptionEditor> (window->getOptionsView());
    ASSERT_NE (value, nullptr);
    auto& knob = value->getSlider().getSlider();
    // A JUCE slider keeps its value box as a child Label, so it is found by type.
    auto* valueBox = findChild<juce::Label> (knob);
    ASSERT_NE (valueBox, nullptr);

    // Typed into the knob's value box (-100 to 100): a number past the range stops at its end; a
    // text that is not wholly a number leaves the value, and the box shows it again; then 7.
    const std::pair<const char*, int> typings[] = {
        { "250", 100 },  { "-5", -5 },   { "12abc", -5 }, { "1e2", 100 }, { "nan", 100 },  { "-99999999999999999999", -100 },
        { "1e999", -100 }, { "inf", -100 }, { " 42 ", 42 }, { "7", 7 },
    };

    // The order of the typings matters, since a refused text is expected to leave the value before
    // it. "12abc" keeps the -5 just typed, and "nan" keeps the 100 that "1e2" gave. "1e999" is too
    // large for a double and is refused like "inf", keeping -100 instead of stopping at 100. The
    // closing 7 is the value looked for in the saved mapping.
    for (const auto& typing : typings)
    {
        // clang 14 lets no lambda capture a structured binding.
        const auto typed = typing.first;
        const auto expected = typing.second;
        const auto typeIntoBox = [&] {
            valueBox->hideEditor (true); // what a failed try left open
            // Waiting for the value alone would not do: for a refused text it is already the
            // expected one before a key is typed. The closed editor shows that Return has been
            // handled.
            return screen.click (*valueBox, 1, [&] { return valueBox->getCurrentTextEditor() != nullptr; }) && type (typed)
                   && test_support::runMessageLoopUntil ([&] { return valueBox->getCurrentTextEditor() == nullptr && knob.getValue() == expected; }, 10000);
        };

        // On a heavily loaded machine a typing now and then arrives garbled: a text gets a second try.
        ASSERT_TRUE (typeIntoBox() || typeIntoBox()) << typed << " gave " << knob.getValue();
        // Checks the text apart from the value: after "12abc" the box must read "-5" again, not
        // what was typed.
        EXPECT_EQ (valueBox->getText(), juce::String (expected)) << typed;
    }
    ASSERT_TRUE (screen.click (*window->findButton ("OK"), 1, [&] { return ! window->isCurrentlyModal(); }));
    // The condition of the click still reads the window, so learning ends and the pointer is
    // dropped only after it has been met.
    mapping->endLearning();
    window = nullptr;

    // An entry that names the command and holds no event is enough to count and read that
    // command's mappings, whatever key they use.
    auto entry = mapping->getEventMappingSet().makeMapping (world.deck.count);
    ASSERT_EQ (mapping->getEventMappingSet().countMappings (entry), 1);
    mapping::PresetSettings settings;
    ASSERT_TRUE (mapping->getEventMappingSet().getMappingOptions (entry, 0, settings));
    EXPECT_EQ (settings.getPresetName(), "Direct Integer Button");
    // Option values are kept as text, so the 7 typed last is compared as a string.
    EXPECT_EQ (settings.getObjectParameters ("action")["integer"], "7");

    // Found through words typed into the search field, shown with its key, and removed with the row's button.
    ASSERT_TRUE (focusWindowOf (editor));
    ASSERT_TRUE (screen.click (editor.getSearchField(), 1, [&] { return editor.getSearchField().hasKeyboardFocus (false); }));
    ASSERT_TRUE (type ("count"));
    // The typed text is awaited before the filtered tree, so a failure tells keys that went astray
    // from a search that went wrong.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return editor.getSearchField().getText() == "count"; }, 60000))
        << editor.getSearchField().getText();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return rowNames() == juce::StringArray ({ "Count" }); }))
        << "the Deck group stayed open and holds only the match";
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row ("Count") != nullptr && row ("Count")->isShowing(); }));
    ASSERT_EQ (row ("Count")->getNumMappingButtons(), 1);
    EXPECT_EQ (row ("Count")->getMappingButton (0).getLabel(), "G");
    ASSERT_TRUE (row ("Count")->getRemoveButton().isVisible());
    // With a single mapping the button removes it at once; a command with several opens a menu
    // instead, as a later test shows.
    ASSERT_TRUE (screen.click (row ("Count")->getRemoveButton(), 1,
                               [&] { return mapping->getEventMappingSet().countMappings (entry) == 0; }));
    // The row itself stays, because its command still matches the search; only its mapping button
    // goes.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row ("Count") != nullptr && row ("Count")->getNumMappingButtons() == 0; }));
}

TEST_F (EventMappingTreeEditorTest, SearchWordsMustAllMatchTheNameOrTheFamily)
{
    group ("Deck")->setOpen (true);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Fire", "Play", "Count", "Level" }));

    // All the words must be found in one and the same text, the command's name or its family's.
    // "deck play" finds nothing, because "Deck" lacks "play" and "Play" lacks "deck". "l" is in
    // "Play" and "Level" but not in "Deck", so the family adds no rows. Quotes make one word of
    // what they enclose, so "fire play" in quotes would need that exact run, while blanks alone
    // hold no word and filter nothing.
    const std::pair<const char*, juce::StringArray> cases[] = {
        { "PLAY", { "Play" } },          { "deck", { "Fire", "Play", "Count", "Level" } }, { "deck play", {} },
        { "l", { "Play", "Level" } },    { "  ", { "Fire", "Play", "Count", "Level" } },   { "\"ou\" c", { "Count" } }, { "\"fire play\"", {} },
        { "nothing like it", {} },
    };

    for (const auto& [text, expected] : cases)
    {
        // With true the field sends its change notice, which JUCE posts as a message, so the
        // posted messages must run before the tree is read.
        editor.getSearchField().setText (text, true);
        ASSERT_TRUE (test_support::runPostedMessages());

        // A group that went with an earlier search comes back closed.
        if (auto* deck = group ("Deck"))
            deck->setOpen (true);

        EXPECT_EQ (rowNames(), expected) << text;
        EXPECT_EQ (group ("Deck") != nullptr, ! expected.isEmpty()) << text;
    }

    editor.getSearchField().setText ("fire", true);
    ASSERT_TRUE (test_support::runPostedMessages());
    group ("Deck")->setOpen (true);
    ASSERT_EQ (rowNames(), juce::StringArray ({ "Fire" }));
    // The key press is handed straight to the field, so this test needs neither a screen nor
    // xdotool.
    editor.getSearchField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return rowNames().size() == 4; })) << "Escape gives the whole tree back, the group still open";
    EXPECT_TRUE (editor.getSearchField().isEmpty());
}

TEST_F (EventMappingTreeEditorTest, ANewLanguageRebuildsTheTreeKeepingOpenGroupsAndTranslatesTheSearchHint)
{
    group ("Deck")->setOpen (true);
    ASSERT_TRUE (test_support::runPostedMessages());
    // A SafePointer turns null when its component is deleted, which is how the test later sees
    // that the rows were replaced and not just repainted.
    juce::Component::SafePointer<control::EventMappingRow> before (row ("Play"));
    ASSERT_NE (before, nullptr);
    EXPECT_EQ (editor.getSearchField().getTextToShowWhenEmpty(), "Search");

    const char* const french = "language: French\n\"Search\" = \"Chercher\"\n";
    auto& localisation = *babylon::Localisation::getInstance();
    // The text is a string literal and so stays valid for as long as the localisation may read it.
    localisation.registerLanguage (babylon::french, french, std::strlen (french));
    localisation.setLanguage (babylon::french);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (editor.getSearchField().getTextToShowWhenEmpty(), "Chercher");
    EXPECT_EQ (before, nullptr) << "the rows were made anew";
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Fire", "Play", "Count", "Level" })) << "the open group stayed open";

    // The localisation is shared by the whole process, so the language is set back for the tests
    // that follow. The hint changes at once, without a run of the message loop.
    localisation.setLanguage (babylon::noLanguage);
    EXPECT_EQ (editor.getSearchField().getTextToShowWhenEmpty(), "Search");
}

/** The texts of the items of a shown pop-up menu, in order. */
juce::StringArray menuItems (juce::Component& menu)
{
    juce::StringArray items;

    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            items.add (handler->getTitle());

    return items;
}

TEST_F (EventMappingTreeEditorTest, ThreeMappingsAreThreeButtonsAndTheRemoveMenuTakesAwayTheOneChosen)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    mapping::PresetSettings direct;
    direct.setPreset (world.preset ("Direct Integer Button"));

    // Each pass makes a fresh entry, so every mapping holds one key. The index -1 adds at the end,
    // which gives the buttons and the menu the order A, B, C.
    for (const auto key : { 'A', 'B', 'C' })
    {
        auto entry = mapping->getEventMappingSet().makeMapping (world.deck.count);
        entry.addEvent (new control::KeyboardEvent (juce::KeyPress (key)));
        ASSERT_TRUE (mapping->getEventMappingSet().addMapping (entry, direct, -1));
    }

    editors_test::ShownOnScreen screen (editor, { 60, 60 });
    group ("Deck")->setOpen (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row ("Count") != nullptr && row ("Count")->isShowing(); }));
    auto* count = row ("Count");
    ASSERT_EQ (count->getNumMappingButtons(), 3);
    EXPECT_EQ (count->getMappingButton (2).getLabel(), "C");
    ASSERT_TRUE (count->getRemoveButton().isVisible());

    ASSERT_TRUE (screen.click (count->getRemoveButton(), 1, [] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_EQ (menuItems (*menu), juce::StringArray ({ "A", "B", "C" })) << "one item a mapping";
    auto* second = editors_test::menuItem (*menu, "B");
    ASSERT_NE (second, nullptr);
    const auto entry = mapping->getEventMappingSet().makeMapping (world.deck.count);
    // The click point is the item's centre in the menu's own coordinates. The condition counts by
    // command, so it drops from 3 to 2 whichever item was hit; the labels checked below tell which
    // one went.
    ASSERT_TRUE (screen.chooseFromMenu (*menu, second->getBoundsInParent().getCentre(),
                                        [&] { return mapping->getEventMappingSet().countMappings (entry) == 2; }));

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row ("Count") != nullptr && row ("Count")->getNumMappingButtons() == 2; }));
    EXPECT_EQ (row ("Count")->getMappingButton (0).getLabel(), "A");
    EXPECT_EQ (row ("Count")->getMappingButton (1).getLabel(), "C") << "the one chosen went, without a question";
}

TEST_F (EventMappingTreeEditorTest, ABuiltInControllerIsShownReadOnly)
{
    auto entry = mapping->getEventMappingSet().makeMapping (world.deck.play);
    entry.addEvent (new control::KeyboardEvent (juce::KeyPress ('P')));
    mapping::PresetSettings holder;
    holder.setPreset (world.preset ("Holder Button"));
    ASSERT_TRUE (mapping->getEventMappingSet().addMapping (entry, holder, -1));
    entry.clear();
    // Starts again from an empty entry, so the second mapping holds shift and Q alone and not P as
    // well.
    entry = mapping->getEventMappingSet().makeMapping (world.deck.play);
    entry.addEvent (new control::KeyboardEvent (juce::KeyPress ('Q', juce::ModifierKeys::shiftModifier, 0)));
    ASSERT_TRUE (mapping->getEventMappingSet().addMapping (entry, holder, -1));

    group ("Deck")->setOpen (true);
    ASSERT_TRUE (test_support::runPostedMessages()); // the tree makes the rows it shows
    auto* play = row ("Play");
    ASSERT_NE (play, nullptr);
    ASSERT_EQ (play->getNumMappingButtons(), 2);
    EXPECT_EQ (play->getMappingButton (1).getLabel(), "shift+ Q");
    EXPECT_TRUE (play->getMappingButton (0).isEnabled());

    // A narrow row hides its first mapping and lets the edit button reach it.
    play->setSize (200, 20);
    EXPECT_FALSE (play->getMappingButton (0).isVisible());
    EXPECT_TRUE (play->getEditButton().isEnabled());
    // Widening the row must undo both effects. Each resize lays the row out at once, so no message
    // loop runs in between.
    play->setSize (500, 20);
    EXPECT_TRUE (play->getMappingButton (0).isVisible());
    EXPECT_FALSE (play->getEditButton().isEnabled());

    const char* const builtInText = R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="5"/>
        <properties Model="Fixed"/><icon/><mappings><input-mappings>
        <mapping control="fam(Deck)[0x1].Play"><keyboard keys="P"/><preset name="Holder Button"><parameters/></preset></mapping>
        </input-mappings><output-mappings/></mappings></controller></main>)";
    // Replaces the user's controller and its two mappings with one made from text in memory, whose
    // single mapping names its command by address. Being made as built-in is what turns the editor
    // read-only.
    mapping->setController (factory.createBuiltinController (builtInText, strlen (builtInText)));
    editor.setControllerMapping (mapping);
    EXPECT_TRUE (editor.isReadOnly());
    group ("Deck")->setOpen (true);
    ASSERT_TRUE (test_support::runPostedMessages());
    // The earlier pointer belongs to the tree shown before the change, so the row is looked up
    // again.
    play = row ("Play");
    ASSERT_NE (play, nullptr);
    ASSERT_EQ (play->getNumMappingButtons(), 1);
    // A read-only row still shows its mapping, but disabled, and hides the buttons that create and
    // remove.
    EXPECT_FALSE (play->getMappingButton (0).isEnabled());
    EXPECT_FALSE (play->getCreateButton().isVisible());
    EXPECT_FALSE (play->getRemoveButton().isVisible());
}

} // namespace event_mapping_tree_editor_test
