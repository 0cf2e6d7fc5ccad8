/*
 * Runs a hand-written controller file through the XML reader and the controller factory, then
 * shows the result in a mapping tree editor driven by real clicks. The text comes from
 * handEdited(), controllerFrom() turns it into a controller or null, and row() finds the component
 * the tree made for a command. The fixture gives the control centre its aliases first, because the
 * mappings in the file name their commands by alias. Steps that touch the screen wait on the
 * message loop, where the tree makes and replaces its rows.
 */
#include "control/ControlCenter.h"
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/XmlControllerDocument.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/editors/EventMappingLeafNode.h"
#include "midi/editors/EventMappingRow.h"
#include "midi/editors/EventMappingTreeEditor.h"
#include "midi/input/MidiInputs.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/midi/Pads.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace corrupted_mapping_row_test
{

/** A MIDI controller file as a performer may have edited it by hand: "Fire" has a mapping of one
    note and one of two notes, which no single-event command can have; "Play" is named at length. */
std::string handEdited (const std::string& playName)
{
    // The raw string stops and restarts inside the quotes of the name attribute, and playName goes
    // in unescaped. This lets a test put malformed bytes into the file, but a quote or < in it
    // would break the XML.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<main><version major="1" minor="0"/><controller kind="midi"><id ID="41"/><properties Model="Edited Pad"/><icon/><mappings><input-mappings>
  <mapping name="Good"><events><midi type="Note" parameter="0x24" channel="1" value="1"/></events>
    <controls><control alias="pads.fire"/></controls><preset name="Trigger Button"/></mapping>
  <mapping><events><midi type="Note" parameter="0x25" channel="1" value="1"/><midi type="Note" parameter="0x26" channel="1" value="1"/></events>
    <controls><control alias="pads.fire"/></controls><preset name="Trigger Button"/></mapping>
  <mapping name=")" + playName + R"("><events><midi type="Note" parameter="0x27" channel="1" value="1"/></events>
    <controls><control alias="pads.play"/></controls><preset name="Holder Button"/></mapping>
</input-mappings><output-mappings/></mappings></controller></main>)";
}

class CorruptedMappingRowTest : public ::testing::Test
{
protected:
    CorruptedMappingRowTest()
    {
        // The registry is shared by the whole process, so it is filled only when empty; the
        // fixture of a later test finds the presets already there.
        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }

        factory.initialise (folder.getChildFile ("controllers"));
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        aliases.addAlias ("pads.fire", pads.fire);
        aliases.addAlias ("pads.play", pads.play);
        centre.setAliasTranslator (&aliases);
        editor.setSize (600, 400);
        // Records the request instead of opening a learn window, so a test can check which command
        // and which mapping index a click asked for.
        editor.setLiveMappingStarter ([this] (const control::ControlAddress& target, int index) { learnt.push_back ({ target, index }); });
    }

    ~CorruptedMappingRowTest() override
    {
        // The editor lets go of the mapping before the mapping lets go of its controller. The
        // centre holds a plain pointer to aliases, a member that is destroyed before it, so the
        // pointer is cleared here.
        editor.setControllerMapping ({});
        pad->setController ({});
        centre.setAliasTranslator (nullptr);
        folder.deleteRecursively();
    }

    /** The controller the file makes, as the import button makes it, or null when it does not read. */
    core::Ref<control::Controller> controllerFrom (const void* bytes, size_t size)
    {
        // One path serves every call, each replacing the last content. With a size of 0 JUCE's
        // replaceWithData deletes the file, so the empty case loads a path where no file exists.
        const auto file = folder.getChildFile ("edited.mappings");
        file.replaceWithData (bytes, size);
        control::XmlControllerDocument read (control::XmlControllerDocument::midiKind);

        if (read.loadDocument (file).failed())
            return {};

        // The reader is a local, so the mappings passed by address live only until this function
        // returns.
        return factory.createController (control::XmlControllerDocument::midiKind, read.getInfo(), &read.getMappings());
    }

    /** The row of the command once the tree shows it. */
    control::EventMappingRow* row (const juce::String& name)
    {
        for (int i = 0; i < editor.getNumSubItems(); ++i)
        {
            // Groups are opened on every call, but their row components appear only once the
            // message loop has run. Hence the first call may give null, and rowShown() keeps
            // asking.
            editor.getSubItem (i)->setOpen (true);

            for (int j = 0; j < editor.getSubItem (i)->getNumSubItems(); ++j)
                if (auto* holder = editor.getTree().getItemComponent (editor.getSubItem (i)->getSubItem (j)))
                    for (auto* child : holder->getChildren())
                        if (auto* shown = dynamic_cast<control::EventMappingRow*> (child); shown != nullptr && shown->getText() == name)
                            return shown;
        }

        return nullptr;
    }

    bool rowShown (const juce::String& name)
    {
        return test_support::runMessageLoopUntil ([&] { return row (name) != nullptr && row (name)->isShowing(); });
    }

    control::EventMapping fireEntry() { return pad->getEventMappingSet().makeMapping (pads.fire); }

    const juce::File folder = test_support::createUniqueTempFolder ("corrupted-mapping-");
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    control::ControlCenter centre;
    midi_test::Pads pads;
    control_test::HandMadeAliases aliases;
    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    // Built from centre and inputs, and inputs from devices, so those three must stay declared
    // above it.
    core::Ref<midi::MidiControllerMapping> pad { new midi::MidiControllerMapping (centre, inputs) };
    control::EventMappingTreeEditor editor;
    std::vector<std::pair<control::ControlAddress, int>> learnt;
};

TEST_F (CorruptedMappingRowTest, AFileThatDoesNotReadGivesNoController)
{
    // The cases are damaged forms of a text whose shape the other test loads with success. The
    // first also drops the XML declaration, which may stand only at the very start of a document,
    // leaving the junk as the fault under test.
    const auto valid = handEdited ("Hold");
    const std::pair<const char*, std::string> cases[] = {
        { "junk before", "#!junk\n" + valid.substr (valid.find ("<main")) },
        { "cut in the middle", valid.substr (0, valid.size() / 2) },
        { "overlong slash in a name", handEdited ("a\xc0\xaf" "b") },
        { "a lone continuation byte", handEdited ("a\x80") },
        { "a surrogate", handEdited ("\xed\xa0\x80") },
        { "nothing", "" },
    };

    for (const auto& [name, bytes] : cases)
        EXPECT_EQ (controllerFrom (bytes.data(), bytes.size()), nullptr) << name;
}

TEST_F (CorruptedMappingRowTest, AMappingOfTwoEventsIsShownAsCorruptedAndCanBeRemoved)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    // A name of a megabyte, and a note after the document, which the reader leaves alone.
    std::string longName;

    // Four characters a round reach exactly 1000000 after 250000 rounds, the length the label is
    // checked for below.
    while (longName.size() < 1000000)
        longName += "Hold";

    const auto text = handEdited (longName) + "\n<!-- saved by hand -->\n";
    const auto edited = controllerFrom (text.data(), text.size());
    ASSERT_NE (edited, nullptr);
    pad->setController (edited);
    // Both "Fire" mappings are counted, so loading keeps the one with two notes rather than
    // dropping it.
    ASSERT_EQ (pad->getEventMappingSet().countMappings (fireEntry()), 2);
    editor.setControllerMapping (pad);
    editors_test::ShownOnScreen screen (editor, { 60, 60 });

    ASSERT_TRUE (rowShown ("Fire"));
    auto* fire = row ("Fire");
    ASSERT_EQ (fire->getNumMappingButtons(), 2);
    EXPECT_EQ (fire->getMappingButton (0).getLabel(), "Good");
    EXPECT_EQ (fire->getMappingButton (1).getLabel(), "corrupted mapping");

    ASSERT_TRUE (rowShown ("Play"));
    auto& play = row ("Play")->getMappingButton (0);
    EXPECT_EQ (play.getLabel().length(), 1000000);
    // The label keeps its full text and only the layout is bounded: a button 20 high may be at
    // most 160 wide.
    EXPECT_LE (play.getWidth(), 8 * play.getHeight()) << "a long name takes no more room than any other";
    EXPECT_TRUE (row ("Play")->getLocalBounds().contains (play.getBounds()));

    // The corrupted mapping is learnt again from its own button (change buttons act on the press).
    ASSERT_TRUE (rowShown ("Fire"));
    // Mapping indexes start at 0, so button 1 and the recorded index 1 both mean the two-note
    // mapping.
    ASSERT_TRUE (screen.click (row ("Fire")->getMappingButton (1), 1, [&] { return ! learnt.empty(); }));
    EXPECT_TRUE (learnt.front().first == pads.fire);
    EXPECT_EQ (learnt.front().second, 1);

    // Or taken away with the row's remove menu, which lists it second.
    ASSERT_TRUE (rowShown ("Fire"));
    ASSERT_TRUE (screen.click (row ("Fire")->getRemoveButton(), 1, [] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    juce::Array<juce::Component*> items;

    // Menu items are picked out by accessibility role, which needs no knowledge of the menu's own
    // component classes.
    for (auto* child : menu->getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            items.add (child);

    ASSERT_EQ (items.size(), 2);
    ASSERT_TRUE (screen.chooseFromMenu (*menu, items[1]->getBoundsInParent().getCentre(),
                                        [&] { return pad->getEventMappingSet().countMappings (fireEntry()) == 1; }));
    // The mapping set changes first and the row follows through the message loop, hence a second
    // wait. The row is looked up again, as the tree may have replaced it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row ("Fire") != nullptr && row ("Fire")->getNumMappingButtons() == 1; }));
    EXPECT_EQ (row ("Fire")->getMappingButton (0).getLabel(), "Good");
}

} // namespace corrupted_mapping_row_test
