/*
 * Tests importing, exporting and removing controllers through the toolbar of a mapping editor. The
 * fixture adds the info, import and export buttons itself and replaces the file dialogs of the
 * last two with lambdas, so a test sets the file to be picked before it presses a button. Reported
 * failures are collected as text instead of being shown. Each test starts from a list holding one
 * built-in controller, which is also attached to the mapping, so list counts begin at 1. Results
 * are read back from the list, the mapping and the files on disk.
 */
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/ControllerList.h"
#include "mapping/control/ControllerMappingEditor.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "midi/editors/ControllerToolbarExportButton.h"
#include "midi/editors/ControllerToolbarImportButton.h"
#include "midi/editors/ControllerToolbarInfoButton.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace controller_toolbar_files_test
{

using control::ControllerInfo;

const char* const builtInText = R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="2449570333"/>
    <properties Model="PC QWERTY" Manufacturer="Generic"/><icon/><mappings><input-mappings>
    <mapping control="fam(Deck)[0x1].Play"><keyboard keys="P"/><preset name="Holder Button"><parameters/></preset></mapping>
    </input-mappings><output-mappings/></mappings></controller></main>)";

/** A mapping file as another computer wrote it: a user controller of its own. */
const char* const sharedText = R"(<?xml version="1.0" encoding="UTF-8"?>
<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="77"/>
    <properties Model="Shared Deck" Manufacturer="Friend" Version="2"/><icon/><mappings><input-mappings>
    <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="G"/><preset name="Trigger Button"><parameters/></preset></mapping>
    </input-mappings><output-mappings/></mappings></controller></main>)";

/** The alert window shown on the desktop, if any. */
juce::AlertWindow* shownAlert()
{
    // The index drops inside the condition, so three windows are visited as 2, 1, 0, and with none
    // the loop ends before its body runs.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            return alert;

    return nullptr;
}

class ControllerToolbarFilesTest : public ::testing::Test
{
protected:
    ControllerToolbarFilesTest()
    {
        // The body runs after the member initialisers, so builtIn already exists here, and the
        // factory gets its folder before a test imports anything.
        factory.initialise (folder.getChildFile ("controllers"));
        list.add (builtIn, false, true, false);
        mapping->setController (builtIn);
        editor.setSize (800, 400);
        editor.setObject (mapping);

        auto& toolbar = editor.getControllersEditor().getToolbar();
        auto importer = std::make_unique<control::ControllerToolbarImportButton> (toolbar);
        auto exporter = std::make_unique<control::ControllerToolbarExportButton> (toolbar);
        // The raw pointers are taken before the moves below empty the unique_ptrs; they stay valid
        // while the toolbar keeps the buttons.
        importButton = importer.get();
        exportButton = exporter.get();
        toolbar.addButton (std::make_unique<control::ControllerToolbarInfoButton> (toolbar));
        toolbar.addButton (std::move (importer));
        toolbar.addButton (std::move (exporter));
        toolbar.setMapping (mapping);

        for (auto* dialogs : { &importButton->dialogs, &exportButton->dialogs })
        {
            // Each lambda reads chosen when it is called, not when it is set, so a test can change
            // the file between two clicks.
            dialogs->chooseFileToOpen = [this] (const juce::String&) { return chosen; };
            dialogs->chooseFileToSave = [this] (const juce::String&, const juce::File&) { return chosen; };
            dialogs->showFailure = [this] (const juce::String&, const juce::String& message) { failures.add (message); };
        }
    }

    ~ControllerToolbarFilesTest() override
    {
        // Done in the body, while the editor, mapping and list all still exist; the members are
        // destroyed only afterwards, in reverse order of declaration.
        editor.clearObject();
        folder.deleteRecursively();
    }

    juce::Button& button (const char* text) { return *editor.getControllersEditor().getToolbar().findButton (text); }

    // Writes the bytes as given, without text conversion, so malformed UTF-8 reaches the file
    // intact. With a size of 0, JUCE's replaceWithData deletes the file instead of writing one.
    juce::File write (const juce::String& name, const void* bytes, size_t size)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes, size);
        return file;
    }

    // Declaration order matters below: world comes before mapping, list before editor and factory
    // before builtIn, because the earlier one is used in the later one's initialiser.
    const juce::File folder = test_support::createUniqueTempFolder ("controller-files-");
    mapping_test::KeyboardWorld world;
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    control::ControllerList list;
    core::Ref<control::Controller> builtIn = factory.createBuiltinController (builtInText, strlen (builtInText));
    core::Ref<control::KeyboardControllerMapping> mapping { new control::KeyboardControllerMapping (world.centre, world.keys) };
    control::ControllerMappingEditor editor { list };
    control::ControllerToolbarImportButton* importButton = nullptr;
    control::ControllerToolbarExportButton* exportButton = nullptr;
    juce::File chosen;
    juce::StringArray failures;
};

TEST_F (ControllerToolbarFilesTest, AControllerIsImportedExportedAndRemovedWithTheToolbar)
{
    // Without the click tool this test is skipped, not failed; the other two call importFile or
    // triggerClick directly and do not need it.
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    editors_test::ShownOnScreen screen (editor, { 100, 100 });
    EXPECT_TRUE (button ("->[]").isEnabled());
    EXPECT_TRUE (button ("[]->").isEnabled()) << "a built-in controller can be exported";
    EXPECT_FALSE (button ("i").isEnabled()) << "but its information is not edited";

    chosen = write ("shared.mappings", sharedText, strlen (sharedText));
    ASSERT_TRUE (screen.click (button ("->[]"), 1, [&] { return list.size (true) == 2; }));
    // Index 0 holds the built-in controller from the fixture, so the first import lands at 1.
    const auto imported = list.getController (1);
    ASSERT_NE (imported, nullptr);
    EXPECT_EQ (imported->getDocument().getInfo().getProperty (ControllerInfo::model), "Shared Deck");
    EXPECT_FALSE (imported->isBuiltin());
    EXPECT_TRUE (imported->getDocument().getFile().isAChildOf (factory.getFolder (0))) << "saved among the user's controllers";
    EXPECT_TRUE (imported->getDocument().getInputMappings()->getChildByName ("mapping") != nullptr);
    mapping->setController (imported);
    EXPECT_TRUE (button ("i").isEnabled());
    EXPECT_EQ (mapping->getKeyPressesFor (world.deck.fire).size(), 1) << "its mappings work";

    // Both are noted before exporting, to show that writing the copy leaves the document's own
    // path and identifier as they were.
    const auto ownFile = imported->getDocument().getFile();
    const auto ownId = imported->getDocument().getId();
    chosen = folder.getChildFile ("exported.mappings");
    ASSERT_TRUE (screen.click (button ("[]->"), 1, [&] { return chosen.existsAsFile(); }));
    EXPECT_EQ (imported->getDocument().getFile(), ownFile) << "the controller's document still saves to its own file";
    EXPECT_EQ (imported->getDocument().getId(), ownId);

    juce::ChildProcess xmllint;
    ASSERT_TRUE (xmllint.start (juce::StringArray { "xmllint", "--noout", chosen.getFullPathName() }));
    // Reading all the output waits until xmllint has ended, so the exit code asked for next is
    // final.
    const auto lintOutput = xmllint.readAllProcessOutput();
    EXPECT_EQ (xmllint.getExitCode(), 0u) << lintOutput;
    const auto copy = juce::parseXML (chosen);
    ASSERT_NE (copy, nullptr);
    const auto copyId = copy->getChildByName ("controller")->getChildByName ("id")->getStringAttribute ("ID");
    EXPECT_NE (copyId, juce::String (ownId)) << "the copy has an identifier of its own";
    EXPECT_EQ (list.findById ((std::int32_t) copyId.getLargeIntValue()), nullptr);

    // A later change of the controller goes to its own file, not to the copy.
    const auto copyBefore = chosen.loadFileAsString();
    auto info = imported->getDocument().getInfo();
    info.setProperty (ControllerInfo::publisher, "Me");
    imported->getDocument().setInfo (info);
    imported->getDocument().saveNow();
    // sharedText has no "Me" in it, and the search is case-sensitive, so the hit points to the
    // publisher just set.
    EXPECT_TRUE (ownFile.loadFileAsString().contains ("Me"));
    EXPECT_EQ (chosen.loadFileAsString(), copyBefore);

    chosen = folder.getChildFile ("exported.mappings");
    // Three are the built-in controller, the first import and now the exported copy, whose
    // identifier differs from its source's.
    ASSERT_TRUE (screen.click (button ("->[]"), 1, [&] { return list.size (true) == 3; })) << "the copy imports as another controller";

    ASSERT_TRUE (button ("-").isEnabled());
    // The first import, attached to the mapping above, is the one that has to go, not the copy
    // just added.
    ASSERT_TRUE (screen.click (button ("-"), 1, [&] { return list.indexOf (imported.get()) < 0; }));
    EXPECT_FALSE (ownFile.exists());
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
}

TEST_F (ControllerToolbarFilesTest, FilesThatDoNotReadAreReportedAndAddNothing)
{
    const std::string wrongKind = juce::String (sharedText).replace ("kind=\"keyboard\"", "kind=\"midi\"").toStdString();
    // UTF-8 allows only the shortest form of a character, so the two bytes in Model are invalid
    // although the XML around them is well formed.
    const char overlong[] = "<main><version major=\"1\" minor=\"0\"/><controller kind=\"keyboard\"><properties Model=\"\xc0\xaf\"/></controller></main>";

    struct Case
    {
        const char* name;
        std::string bytes;
    };

    // "cut short" keeps 120 characters, which ends just after the id element, with main and
    // controller still open.
    const Case cases[] = {
        { "empty", "" },
        { "not xml", "this is not a mapping file" },
        { "other kind", wrongKind },
        { "overlong utf-8", overlong },
        { "cut short", std::string (sharedText).substr (0, 120) },
        { "another root", "<mappings/>" },
    };

    for (const auto& c : cases)
    {
        // Cleared for each case, so a count of 1 means this very file was reported once.
        failures.clear();
        const auto file = write ("bad.mappings", c.bytes.data(), c.bytes.size());
        EXPECT_EQ (importButton->importFile (file, list), nullptr) << c.name;
        EXPECT_EQ (failures.size(), 1) << c.name;
        EXPECT_EQ (list.size (true), 1) << c.name;
    }

    failures.clear();
    EXPECT_EQ (importButton->importFile (folder.getChildFile ("missing.mappings"), list), nullptr);
    EXPECT_EQ (failures.size(), 1);
}

TEST_F (ControllerToolbarFilesTest, AFileThatCannotBeDeletedIsSaidAndTheControllerStillGoes)
{
    chosen = write ("shared.mappings", sharedText, strlen (sharedText));
    const auto imported = importButton->importFile (chosen, list);
    ASSERT_NE (imported, nullptr);
    mapping->setController (imported);

    // A folder with something in it where the file was: no deleting it.
    const auto file = imported->getDocument().getFile();
    ASSERT_TRUE (file.deleteFile());
    // create() also makes missing parent folders, so the path of the deleted file becomes a folder
    // holding "inside".
    ASSERT_TRUE (file.getChildFile ("inside").create().wasOk());

    // triggerClick only posts the click, so nothing happens until the message loop runs.
    button ("-").triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return shownAlert() != nullptr; }));
    EXPECT_EQ (shownAlert()->getName(), "Remove Controller");
    EXPECT_EQ (list.indexOf (imported.get()), -1);
    // With the imported controller gone, the mapping falls back to the only one left.
    EXPECT_EQ (mapping->getController(), builtIn);
    shownAlert()->exitModalState (0); // the box deletes itself when dismissed
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return shownAlert() == nullptr; }));
}

} // namespace controller_toolbar_files_test
