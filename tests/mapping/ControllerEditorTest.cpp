/*
 * Clicks through a controller mapping editor and checks which controller its keyboard mapping ends
 * up attached to. The fixture lists one built-in keyboard controller, attaches it to a mapping and
 * shows that mapping in the editor. Toolbar clicks arrive through the message loop, so each is
 * followed by a flush. The information window is replaced by a callback that counts its calls and
 * answers from a flag, while the removal question is an alert window that the tests answer
 * themselves. The last test checks how a trailing number is taken off a model name, and needs no
 * fixture.
 */
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/ControllerList.h"
#include "mapping/control/ControllerMappingEditor.h"
#include "mapping/control/ControllerToolbarDuplicateButton.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace controller_editor_test
{

using control::ControllerInfo;

// One key for Play is enough to tell a copy, which keeps one key press, from a new controller,
// which has none.
const juce::String builtInText (R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="2449570333"/>
    <properties Model="PC QWERTY" Manufacturer="Generic"/><icon/><mappings><input-mappings>
    <mapping control="fam(Deck)[0x1].Play"><keyboard keys="P"/><preset name="Holder Button"/></mapping>
    </input-mappings><output-mappings/></mappings></controller></main>)");

class ControllerEditorTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the built-in controller already exists when
    // the factory is given its folder.
    ControllerEditorTest()
    {
        factory.initialise (folder);
        list.add (builtIn, false, true, false);
        mapping->setController (builtIn);
        editor.setSize (800, 400);
        editor.setObject (mapping);
        // The toolbar belongs to the editor, a member of this fixture, so the captured pointer
        // stays valid as long as the callback can run.
        toolbar().infoEditor = [this] (ControllerInfo& info, juce::Component*, juce::LookAndFeel*)
        {
            ++infoWindows;
            info.setProperty (ControllerInfo::publisher, "Me");
            return confirmInfo;
        };
    }

    ~ControllerEditorTest() override
    {
        // This runs before any member is destroyed, so the editor lets go of the mapping while
        // mapping, list and world are still alive.
        editor.clearObject();
        folder.deleteRecursively();
    }

    control::ControllerToolbar& toolbar() { return editor.getControllersEditor().getToolbar(); }
    // triggerClick posts the click instead of running it, so without the flush the checks after it
    // would see the old state. The text must be that of an existing button, as the result is used
    // unchecked.
    void click (const char* text) { toolbar().findButton (text)->triggerClick(); flush(); }
    static void flush() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }
    /** Says OK to the question the remove button asks. */
    static void agreeToRemoval()
    {
        // Counts down so that a window leaving the desktop does not shift those still to be
        // visited. The 1 is the modal result that stands for OK; it reaches its callback through a
        // posted message, which is run below.
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* question = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                question->exitModalState (1);

        test_support::runPostedMessages();
    }
    juce::String attachedModel() const { return mapping->getController()->getDocument().getInfo().getProperty (ControllerInfo::model); }

    // The order of the members matters: the mapping is built on the world and the editor on the
    // list, and destruction runs the other way round.
    const juce::File folder = test_support::createUniqueTempFolder ("controller-editor-");
    mapping_test::KeyboardWorld world;
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    control::ControllerList list;
    core::Ref<control::Controller> builtIn = factory.createBuiltinController (builtInText.toRawUTF8(), builtInText.getNumBytesAsUTF8());
    core::Ref<control::KeyboardControllerMapping> mapping { new control::KeyboardControllerMapping (world.centre, world.keys) };
    control::ControllerMappingEditor editor { list };
    bool confirmInfo = true;
    int infoWindows = 0;
};

TEST_F (ControllerEditorTest, TheEditorAddsDuplicatesAndRemovesControllers)
{
    EXPECT_EQ (editor.getControllersEditor().getListBox().getSelectedController(), builtIn);
    EXPECT_TRUE (editor.getEntryEditor().getRowText (0).contains ("P")) << editor.getEntryEditor().getRowText (0);
    EXPECT_TRUE (toolbar().findButton ("x2")->isEnabled()) << "a built-in controller can be duplicated";
    EXPECT_FALSE (toolbar().findButton ("-")->isEnabled()) << "but not removed";

    click ("x2");
    EXPECT_EQ (attachedModel(), "PC QWERTY (1)");
    EXPECT_FALSE (mapping->getController()->isBuiltin());
    EXPECT_EQ (mapping->getKeyPressesFor (world.deck.play).size(), 1) << "the copy keeps the mappings";
    click ("x2");
    // The number is taken off before the next is chosen, so the name does not become "PC QWERTY
    // (1) (1)".
    EXPECT_EQ (attachedModel(), "PC QWERTY (2)") << "a copy of a copy takes the next number";
    // The publisher comes from the callback, which shows that confirmed edits reach the document.
    EXPECT_EQ (mapping->getController()->getDocument().getInfo().getProperty (ControllerInfo::publisher), "Me");

    confirmInfo = false;
    click ("+");
    EXPECT_EQ (attachedModel(), "Model") << "the information window was cancelled: the defaults stay";
    // The built-in controller, two copies and the new one: cancelling the window does not take the
    // new controller back.
    EXPECT_EQ (list.size (true), 4);
    EXPECT_EQ (mapping->getKeyPressesFor (world.deck.play).size(), 0) << "a new controller maps nothing";
    EXPECT_EQ (editor.getControllersEditor().getListBox().getSelectedController(), mapping->getController());
    // Two duplicates and one new controller, one window each.
    EXPECT_EQ (infoWindows, 3);

    // This reference keeps the controller alive after its removal, so its pointer can still be
    // looked up in the list.
    const auto added = mapping->getController();
    const auto file = added->getDocument().getFile();
    ASSERT_TRUE (file.existsAsFile());
    ASSERT_TRUE (toolbar().findButton ("-")->isEnabled());
    click ("-");
    EXPECT_EQ (list.indexOf (added.get()), 3) << "nothing goes before the user agrees";
    agreeToRemoval();
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (list.indexOf (added.get()), -1);
    // With index 3 gone, the last index is 2, the copy named "PC QWERTY (2)".
    EXPECT_EQ (mapping->getController(), list.getController (2)) << "the last controller left is attached";
    EXPECT_EQ (list.size (true), 3);
}

TEST_F (ControllerEditorTest, ChoosingAControllerInTheListAttachesIt)
{
    click ("x2");
    auto& box = editor.getControllersEditor().getListBox();
    // Row 0 is the built-in controller and row 1 its copy, which the duplicate button had left
    // attached.
    box.selectRow (0);
    EXPECT_EQ (mapping->getController(), builtIn);
    EXPECT_EQ (mapping->getTag(), builtIn->getDocument().getId());
    box.selectRow (1);
    EXPECT_EQ (attachedModel(), "PC QWERTY (1)");
}

TEST (ControllerDuplicateNameTest, TrailingNumbersAreCountedOn)
{
    // A bracketed whole number at the end is taken off, with or without a space before it. A
    // leading zero, a letter or empty brackets stay, and so does "(5)", where no name would be
    // left. In "Pad (1) " the space after the bracket saves the number, though the space itself is
    // trimmed.
    const std::pair<const char*, const char*> cases[] = {
        { "PC QWERTY", "PC QWERTY" },   { "PC QWERTY (1)", "PC QWERTY" }, { "Pad (12)", "Pad" },  { "Pad (-3)", "Pad" },
        { "Pad (01)", "Pad (01)" },     { "Pad (B)", "Pad (B)" },         { "(5)", "(5)" },       { "Pad ()", "Pad ()" },
        { "Pad (1) ", "Pad (1)" },      { "Pad(2)", "Pad" },
    };

    for (const auto& [model, base] : cases)
        EXPECT_EQ (control::ControllerToolbarDuplicateButton::baseName (model), base) << model;
}

} // namespace controller_editor_test
