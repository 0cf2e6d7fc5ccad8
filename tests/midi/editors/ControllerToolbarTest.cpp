/*
 * Tests a controller mapping editor as one piece: toolbar, search field and list box of rows, all
 * working on one list and one mapping. Buttons are found by their text and follow the controller
 * attached to the mapping, which a click on a row changes. File dialogs are replaced by lambdas,
 * but alert windows are real and have to be answered and waited for. Much of the work happens in
 * posted messages, so tests often run the message loop or wait for a condition before they check.
 * Tests that need real clicks are skipped when xdotool is not installed.
 */
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/ControllerList.h"
#include "mapping/control/ControllerMappingEditor.h"
#include "mapping/control/ControllerToolbarExportButton.h"
#include "mapping/control/ControllerToolbarImportButton.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "mapping/control/Row.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace controller_toolbar_test
{

using control::ControllerInfo;

// The search cases rely on these values: model "PC QWERTY", manufacturer "Generic", and neither
// version nor publisher.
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
    // Searched anew on each call, since an alert deletes itself when dismissed and a stored
    // pointer would dangle.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            return alert;

    return nullptr;
}

/** The button of the alert window with that text, or null. */
juce::Button* alertButton (const juce::String& text)
{
    // Only direct children are looked at, and the text has to match exactly, case included.
    // Callers that dereference the result wait for removalIsAsked() first.
    if (auto* alert = shownAlert())
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return button;

    return nullptr;
}

/** Whether the question before a removal is shown. */
bool removalIsAsked()
{
    // Two buttons tell the question from the one-button message that can follow it. The null check
    // has to come first, as the later terms use the pointer.
    auto* alert = shownAlert();
    return alert != nullptr && alert->isShowing() && alert->getNumButtons() == 2 && alertButton ("OK") != nullptr;
}

class ControllerToolbarTest : public ::testing::Test
{
protected:
    ControllerToolbarTest()
    {
        // The factory is a singleton shared by all the tests, so each fixture gives it a folder of
        // its own and leaves nothing behind for the next.
        factory.initialise (folder.getChildFile ("controllers"));
        list.add (builtIn, false, true, false);
        mapping->setController (builtIn);
        editor.setSize (800, 400);
        editor.setObject (mapping);

        // The editor's toolbar already has its buttons here, so they are looked up, not added. A
        // cast gives null if the button with that text is of another type, so text and type have
        // to agree before the loop below uses them.
        importButton = dynamic_cast<control::ControllerToolbarImportButton*> (&button ("->[]"));
        exportButton = dynamic_cast<control::ControllerToolbarExportButton*> (&button ("[]->"));

        for (auto* dialogs : { &importButton->dialogs, &exportButton->dialogs })
        {
            // The hooks return chosen as it is at the moment of the click, so a test has to set it
            // before pressing import or export.
            dialogs->chooseFileToOpen = [this] (const juce::String&) { return chosen; };
            dialogs->chooseFileToSave = [this] (const juce::String&, const juce::File&) { return chosen; };
            dialogs->showFailure = [this] (const juce::String&, const juce::String& message) { failures.add (message); };
        }
    }

    ~ControllerToolbarTest() override
    {
        // A test that stops at a failed assertion can leave its alert open, which would then be
        // found by the next test.
        if (auto* alert = shownAlert())
            alert->exitModalState (0);

        // The alert goes only once messages have run, so this waits before the editor and the
        // folder are cleared away. With no alert the condition holds at once.
        test_support::runMessageLoopUntil ([] { return shownAlert() == nullptr; });
        editor.clearObject();
        folder.deleteRecursively();
    }

    control::ControllerToolbar& toolbar() { return editor.getControllersEditor().getToolbar(); }
    control::ControllerListBox& listBox() { return editor.getControllersEditor().getListBox(); }
    control::ControllerListBoxModel& rows() { return editor.getControllersEditor().getModel(); }
    // The lookup is dereferenced unchecked, so the text has to name a button the toolbar has.
    juce::Button& button (const char* text) { return *toolbar().findButton (text); }

    /** A user controller of the list, saved among the user's controllers. */
    core::Ref<control::Controller> addUser (const char* model, const char* manufacturer, const char* version, const char* publisher)
    {
        ControllerInfo info;
        info.setProperty (ControllerInfo::model, model);
        info.setProperty (ControllerInfo::manufacturer, manufacturer);
        info.setProperty (ControllerInfo::version, version);
        info.setProperty (ControllerInfo::publisher, publisher);
        // Taking the kind from the mapping makes the new controller one that fits it. It is added
        // behind the built-in one, so the first user controller is row 1 and the second row 2.
        auto controller = factory.createController (mapping->getKind(), info, nullptr);
        list.add (controller, false, true, false);
        return controller;
    }

    /** The models of the rows shown, in order. */
    juce::StringArray shownModels()
    {
        // Read through the list box model and not from row components, so rows scrolled out of
        // view count too, and rows hidden by a search do not.
        juce::StringArray models;

        for (int row = 0; row < rows().getNumRows(); ++row)
            models.add (rows().getController (row)->getDocument().getInfo().getProperty (ControllerInfo::model));

        return models;
    }

    /** Text typed into the search field: the list follows once the field has told its listeners. */
    bool search (const juce::String& text, const juce::StringArray& expected)
    {
        toolbar().getSearchField().setText (text, true);
        // The left side of && runs first, and it has to: compared before the posted messages were
        // handled, the rows would still be those of the former search.
        return test_support::runPostedMessages() && shownModels() == expected;
    }

    // With true, the position is relative to the list box's own corner, as a click aimed at
    // listBox() needs it.
    juce::Point<int> rowCentre (int row) { return listBox().getRowPosition (row, true).getCentre(); }

    // Null when the row has no component at the moment, for example because it is out of view.
    control::Row* rowComponent (int row) { return dynamic_cast<control::Row*> (listBox().getComponentForRowNumber (row)); }

    static juce::Label* label (control::Row& row, const char* name)
    {
        // The first child of that name decides: null comes back when none has it, or when the one
        // that does is not a Label.
        for (auto* child : row.getChildren())
            if (child->getName() == name)
                return dynamic_cast<juce::Label*> (child);

        return nullptr;
    }

    juce::File write (const juce::String& name, const void* bytes, size_t size)
    {
        // A second write under the same name replaces the first, so a loop can reuse one name for
        // several cases.
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes, size);
        return file;
    }

    // Declared first and so destroyed last. The editor stands after list and mapping, so it is
    // gone before the objects it works on.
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

TEST_F (ControllerToolbarTest, AControllerIsImportedExportedAndRemovedWithTheToolbar)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    editors_test::ShownOnScreen screen (editor, { 100, 100 });
    EXPECT_TRUE (button ("->[]").isEnabled());
    EXPECT_TRUE (button ("[]->").isEnabled()) << "a built-in controller can be exported";
    EXPECT_FALSE (button ("i").isEnabled()) << "but its information is not edited";

    chosen = write ("shared.mappings", sharedText, strlen (sharedText));
    ASSERT_TRUE (screen.click (button ("->[]"), 1, [&] { return list.size (true) == 2; }));
    const auto imported = list.getController (1);
    ASSERT_NE (imported, nullptr);
    EXPECT_EQ (imported->getDocument().getInfo().getProperty (ControllerInfo::model), "Shared Deck");
    EXPECT_FALSE (imported->isBuiltin());
    EXPECT_TRUE (imported->getDocument().getFile().isAChildOf (factory.getFolder (0))) << "saved among the user's controllers";
    EXPECT_TRUE (imported->getDocument().getInputMappings()->getChildByName ("mapping") != nullptr);
    // The test attaches the import itself; the "i" button and the key presses checked next depend
    // on the mapping's controller, not on what the list holds.
    mapping->setController (imported);
    EXPECT_TRUE (button ("i").isEnabled());
    EXPECT_EQ (mapping->getKeyPressesFor (world.deck.fire).size(), 1) << "its mappings work";

    const auto ownFile = imported->getDocument().getFile();
    const auto ownId = imported->getDocument().getId();
    chosen = folder.getChildFile ("exported.mappings");
    ASSERT_TRUE (screen.click (button ("[]->"), 1, [&] { return chosen.existsAsFile(); }));
    EXPECT_EQ (imported->getDocument().getFile(), ownFile) << "the controller's document still saves to its own file";
    EXPECT_EQ (imported->getDocument().getId(), ownId);

    juce::ChildProcess xmllint;
    ASSERT_TRUE (xmllint.start (juce::StringArray { "xmllint", "--noout", chosen.getFullPathName() }));
    const auto lintOutput = xmllint.readAllProcessOutput();
    EXPECT_EQ (xmllint.getExitCode(), 0u) << lintOutput;
    const auto copy = juce::parseXML (chosen);
    ASSERT_NE (copy, nullptr);
    const auto copyId = copy->getChildByName ("controller")->getChildByName ("id")->getStringAttribute ("ID");
    EXPECT_NE (copyId, juce::String (ownId)) << "the copy has an identifier of its own";
    // The text is read as 64 bits and then narrowed to a signed 32-bit identifier, so an ID
    // written as 2449570333 would be looked up as -1845396963.
    EXPECT_EQ (list.findById ((std::int32_t) copyId.getLargeIntValue()), nullptr);

    // A later change of the controller goes to its own file, not to the copy.
    const auto copyBefore = chosen.loadFileAsString();
    // A copy is changed and handed back through setInfo; saveNow then writes it without waiting,
    // so the file can be read straight away.
    auto info = imported->getDocument().getInfo();
    info.setProperty (ControllerInfo::publisher, "Me");
    imported->getDocument().setInfo (info);
    imported->getDocument().saveNow();
    EXPECT_TRUE (ownFile.loadFileAsString().contains ("Me"));
    EXPECT_EQ (chosen.loadFileAsString(), copyBefore);

    chosen = folder.getChildFile ("exported.mappings");
    ASSERT_TRUE (screen.click (button ("->[]"), 1, [&] { return list.size (true) == 3; })) << "the copy imports as another controller";

    ASSERT_TRUE (button ("-").isEnabled());
    // Removal takes two clicks. The question has to be up before the next line looks for its "OK"
    // button, because that result is dereferenced.
    ASSERT_TRUE (screen.click (button ("-"), 1, &removalIsAsked));
    ASSERT_TRUE (screen.click (*alertButton ("OK"), 1, [&] { return list.indexOf (imported.get()) < 0; }));
    EXPECT_FALSE (ownFile.exists());
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
}

TEST_F (ControllerToolbarTest, FilesThatDoNotReadAreReportedAndAddNothing)
{
    // Only the kind attribute differs from the text that imports well in the first test, so the
    // kind alone accounts for the refusal.
    const std::string wrongKind = juce::String (sharedText).replace ("kind=\"keyboard\"", "kind=\"midi\"").toStdString();
    const char overlong[] = "<main><version major=\"1\" minor=\"0\"/><controller kind=\"keyboard\"><properties Model=\"\xc0\xaf\"/></controller></main>";

    struct Case
    {
        const char* name;
        std::string bytes;
    };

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
        failures.clear();
        const auto file = write ("bad.mappings", c.bytes.data(), c.bytes.size());
        EXPECT_EQ (importButton->importFile (file, list), nullptr) << c.name;
        EXPECT_EQ (failures.size(), 1) << c.name;
        // The count stays at the built-in controller alone; a case that slipped in would also
        // upset the count of the cases after it.
        EXPECT_EQ (list.size (true), 1) << c.name;
    }

    failures.clear();
    EXPECT_EQ (importButton->importFile (folder.getChildFile ("missing.mappings"), list), nullptr);
    EXPECT_EQ (failures.size(), 1);

    // A list with nothing in it yet still takes only files of its mapping's kind.
    control::ControllerList empty;
    const auto midiFile = write ("midi.mappings", wrongKind.data(), wrongKind.size());
    EXPECT_EQ (importButton->importFile (midiFile, empty), nullptr);
    EXPECT_EQ (empty.size (true), 0);
}

TEST_F (ControllerToolbarTest, AFileThatCannotBeDeletedIsSaidAndTheControllerStillGoes)
{
    chosen = write ("shared.mappings", sharedText, strlen (sharedText));
    const auto imported = importButton->importFile (chosen, list);
    ASSERT_NE (imported, nullptr);
    mapping->setController (imported);

    // A folder with something in it where the file was: no deleting it.
    const auto file = imported->getDocument().getFile();
    // The file has to go first, since one path cannot be a file and a folder at once; create()
    // then makes the folder on its way to "inside".
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("inside").create().wasOk());

    button ("-").triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil (&removalIsAsked));
    // Ending the modal state with 1 counts as the "OK" answer, so the removal goes ahead.
    shownAlert()->exitModalState (1);
    // The question may still be up for a moment, so the wait is for an alert with a single button,
    // the message about the file.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return shownAlert() != nullptr && shownAlert()->getNumButtons() == 1; }));
    EXPECT_EQ (shownAlert()->getName(), "Remove Controller");
    EXPECT_EQ (list.indexOf (imported.get()), -1);
    EXPECT_EQ (mapping->getController(), builtIn);
    shownAlert()->exitModalState (0); // the box deletes itself when dismissed
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return shownAlert() == nullptr; }));
}

TEST_F (ControllerToolbarTest, TheSearchFieldSitsOverARowOfSixButtons)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> search, firstButton;
    };

    // The expected boxes follow from halves and sixths in whole numbers. For 305 by 41, half the
    // height is 20, so the buttons start at y 20 and both rows are 20 - 2 = 18 high; 305 / 6 gives
    // 50 with 5 left over, and 5 / 2 puts the first button at x 2. At a height of 4, the rows
    // shrink to 0 but do not go negative.
    const Case cases[] = {
        { 301, 50, { 0, 0, 301, 23 }, { 0, 25, 50, 23 } },
        { 305, 41, { 0, 0, 305, 18 }, { 2, 20, 50, 18 } }, // what is left over is shared out on both sides
        { 12, 4, { 0, 0, 12, 0 }, { 0, 2, 2, 0 } },
    };
    // texts and tips go in step by index, in the order of the buttons from left to right.
    const char* const texts[] = { "+", "-", "i", "x2", "->[]", "[]->" };
    const char* const tips[] = { "Add Controller Mappings",       "Remove Controller Mappings", "Edit Controller Info",
                                 "Duplicate Controller Mappings", "Import Controller Mappings", "Export Controller Mappings" };

    for (const auto& c : cases)
    {
        toolbar().setSize (c.width, c.height);
        EXPECT_EQ (toolbar().getSearchField().getBounds(), c.search) << c.width << "x" << c.height;

        for (int i = 0; i < 6; ++i)
        {
            auto& shown = button (texts[i]);
            // The buttons take child indices 1 to 6, so exactly one child comes before them. Their
            // boxes touch: in a width of 305 the third one starts at 2 + 2 * 50 = 102.
            EXPECT_EQ (toolbar().getIndexOfChildComponent (&shown), i + 1) << texts[i];
            EXPECT_EQ (shown.getTooltip(), tips[i]);
            EXPECT_EQ (shown.getBounds(), c.firstButton.translated (c.firstButton.getWidth() * i, 0)) << texts[i] << " in " << c.width;
        }
    }

    EXPECT_EQ (toolbar().getSearchField().getName(), "");
    EXPECT_EQ (toolbar().getSearchField().getTextToShowWhenEmpty(), "");
    EXPECT_EQ (listBox().getName(), "Controllers");
    EXPECT_EQ (listBox().getRowHeight(), 68);
    // The alpha byte is 0, so the list box paints no background of its own.
    EXPECT_EQ (listBox().findColour (juce::ListBox::backgroundColourId), juce::Colour (0x00FFFFFF));
}

TEST_F (ControllerToolbarTest, TheButtonsFollowTheMappingsController)
{
    const auto user = addUser ("Pad", "Maker", "1", "Me");
    // This editor shares the filled list but is never given a mapping, so controllers in the list
    // alone must not enable a button.
    control::ControllersEditor fresh (list);
    const char* const texts[] = { "+", "-", "i", "x2", "->[]", "[]->" };

    for (const auto* text : texts)
        EXPECT_FALSE (fresh.getToolbar().findButton (text)->isEnabled()) << text << " without a mapping";

    struct Case
    {
        const char* name;
        core::Ref<control::Controller> controller;
        bool enabled[6];
    };

    // The flags follow the order of texts. A built-in controller can be duplicated and exported
    // but not removed or edited; with no controller, only adding and importing remain.
    const Case cases[] = {
        { "built in", builtIn, { true, false, false, true, true, true } },
        { "user", user, { true, true, true, true, true, true } },
        { "none", {}, { true, false, false, false, true, false } },
    };

    for (const auto& c : cases)
    {
        // No messages are run before the check, so the buttons have to follow within this call.
        mapping->setController (c.controller);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (button (texts[i]).isEnabled(), c.enabled[i]) << texts[i] << " with " << c.name;
    }
}

TEST_F (ControllerToolbarTest, EachRowShowsItsControllerAndPassesClicksToTheList)
{
    addUser ("Launch Pad", "Novel", "2", "Alice");
    // Two rows of 68 need 136 pixels, so a height of 300 gives both of them a component;
    // rowComponent() would return null for a row out of view.
    listBox().setBounds (0, 0, 300, 300);
    listBox().updateContent();

    for (int row = 0; row < 2; ++row)
    {
        auto* shown = rowComponent (row);
        ASSERT_NE (shown, nullptr);
        // Both start as true, so the check below fails if the call leaves them untouched.
        bool clicksOnRow = true, clicksOnLabels = true;
        shown->getInterceptsMouseClicks (clicksOnRow, clicksOnLabels);
        EXPECT_FALSE (clicksOnRow || clicksOnLabels);
        const auto& info = rows().getController (row)->getDocument().getInfo();
        const auto width = shown->getWidth();
        ASSERT_EQ (shown->getHeight(), 68);

        // 68 high: labels of (68 - 24) / 3, rounded, under each other beside the icon.
        const std::tuple<const char*, int, juce::Rectangle<int>, juce::Colour> labels[] = {
            { "ControllerModel", ControllerInfo::model, { 76, 8, width - 80, 15 }, label (*shown, "ControllerModel")->findColour (juce::Label::textColourId) },
            { "ControllerManufacturer", ControllerInfo::manufacturer, { 76, 27, width - 80, 15 }, juce::Colour (0xFF555555) },
            { "ControllerVersion", ControllerInfo::version, { 76, 46, width - 80, 15 }, juce::Colour (0xFF555555) },
        };

        // The labels start at x 68 + 8 = 76 and end 4 pixels before the right edge. 44 / 3 rounds
        // to 15, and a gap of 4 between them gives tops at 8, 27 and 46.
        for (const auto& [name, property, bounds, colour] : labels)
        {
            auto* text = label (*shown, name);
            ASSERT_NE (text, nullptr) << name;
            EXPECT_EQ (text->getText(), info.getProperty (property)) << name;
            EXPECT_EQ (text->getBounds(), bounds) << name;
            EXPECT_EQ (text->findColour (juce::Label::textColourId), colour) << name;
        }
    }

    // The top right corner is free of icon, badge and text: it shows the row's own colour.
    auto* first = rowComponent (0);
    // Paints the row afresh into an image on each call, so the pixel reflects the selection at
    // that moment.
    const auto corner = [first] { return first->createComponentSnapshot (first->getLocalBounds()).getPixelAt (first->getWidth() - 1, 0); };
    listBox().selectRow (0);
    EXPECT_EQ (corner(), juce::Colour (240, 135, 48));
    // Needed for the count below as well: a selected row's background would make every pixel look
    // inked.
    listBox().deselectAllRows();
    EXPECT_EQ (corner().getAlpha(), 0);

    // The badge corner is drawn into for the built-in controller only.
    const auto inked = [] (control::Row& row)
    {
        const auto image = row.createComponentSnapshot (row.getLocalBounds());
        // For a height of 68, a is 748 / 24 = 31. The loops then cover y from 23 to 53 and the 31
        // columns that end 4 pixels before the right edge, a square of 31 by 31.
        const auto a = row.getHeight() * 11 / 24;
        int count = 0;

        for (int y = row.getHeight() - a * 3 / 2 + 1; y < row.getHeight() - a / 2 + 1; ++y)
            for (int x = row.getWidth() - a - 4; x < row.getWidth() - 4; ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        return count;
    };
    EXPECT_GT (inked (*rowComponent (0)), 0);
    // The label boxes reach into that square, so a count of 0 also needs texts short enough to end
    // to the left of it.
    EXPECT_EQ (inked (*rowComponent (1)), 0);
}

TEST_F (ControllerToolbarTest, SearchWordsMustAllBeInOneOfTheTexts)
{
    addUser ("Launch Pad", "Novel", "2", "Alice");
    addUser ("Mixer One", "Deck Works", "1.5", "Bob");

    // Words are split at spaces and matched without regard to case or order, as parts of the
    // model, manufacturer, version or publisher. "e" finds Launch Pad through "Novel" or "Alice",
    // as its model has none.
    const std::pair<const char*, juce::StringArray> cases[] = {
        { "", { "PC QWERTY", "Launch Pad", "Mixer One" } },
        { "pad", { "Launch Pad" } },
        { "  PAD   launch ", { "Launch Pad" } },
        { "pad novel", {} }, // in the model and the manufacturer: not in one text
        { "deck works", { "Mixer One" } },
        { "\"works deck\"", {} }, // a quoted run is one word
        { "\"deck works\"", { "Mixer One" } },
        { "bob", { "Mixer One" } },
        { "1.5", { "Mixer One" } },
        { "generic", { "PC QWERTY" } },
        { "e", { "PC QWERTY", "Launch Pad", "Mixer One" } },
        { "zzz", {} },
        { "\xc3\xa9", {} },
    };

    // fromUTF8 is needed for the last case, whose bytes lie outside ASCII.
    for (const auto& [text, expected] : cases)
        EXPECT_TRUE (search (juce::String::fromUTF8 (text), expected)) << text << ": " << shownModels().joinIntoString (", ");
}

TEST_F (ControllerToolbarTest, TheChosenControllerStaysChosenWhileTheSearchChanges)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    addUser ("Launch Pad", "Novel", "2", "Alice");
    const auto mixer = addUser ("Mixer One", "Deck Works", "1.5", "Bob");
    editors_test::ShownOnScreen screen (editor, { 100, 100 });

    // Row 0 is the built-in controller and row 1 Launch Pad, so row 2 is the mixer.
    ASSERT_TRUE (screen.click (listBox(), rowCentre (2), 1, [&] { return mapping->getController() == mixer; }));
    EXPECT_TRUE (rows().wasClicked());
    EXPECT_EQ (mapping->getTag(), mixer->getDocument().getId());

    ASSERT_TRUE (search ("mixer", { "Mixer One" }));
    // Row numbers count only the rows shown, so the selection has to move from 2 to 0 to stay on
    // the same controller.
    EXPECT_EQ (listBox().getSelectedRow(), 0) << "the row now showing it";
    ASSERT_TRUE (search ("pad", { "Launch Pad" }));
    EXPECT_EQ (listBox().getSelectedRow(), -1);
    EXPECT_EQ (mapping->getController(), mixer) << "hiding a controller does not take it from the mapping";
    ASSERT_TRUE (search ("mixer", { "Mixer One" }));
    EXPECT_EQ (listBox().getSelectedRow(), -1) << "what the list had selected is followed, and it had none";
    EXPECT_EQ (mapping->getController(), mixer);

    // A change of the list empties the search.
    ASSERT_TRUE (search ("pad", { "Launch Pad" }));
    list.notifyListChanged();
    // The field's present text is typed in again. If the notification has emptied it, that is ""
    // and all three rows show; had "pad" stayed, only one would, and the check would fail.
    EXPECT_TRUE (search (toolbar().getSearchField().getText(), { "PC QWERTY", "Launch Pad", "Mixer One" }));
    EXPECT_EQ (toolbar().getSearchField().getText(), "");
    EXPECT_EQ (mapping->getController(), mixer);
}

TEST_F (ControllerToolbarTest, RemovingAsksFirstAndAttachesTheControllerInItsPlace)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    const auto first = addUser ("First", "Maker", "1", "Me");
    const auto second = addUser ("Second", "Maker", "1", "Me");
    const auto third = addUser ("Third", "Maker", "1", "Me");
    editors_test::ShownOnScreen screen (editor, { 100, 100 });
    const auto removeAnswering = [&] (const char* answer, const std::function<bool()>& done)
    {
        // && keeps the order: the answer button is looked up and dereferenced only once the
        // question is known to be shown.
        return screen.click (button ("-"), 1, &removalIsAsked) && screen.click (*alertButton (answer), 1, done);
    };

    ASSERT_TRUE (screen.click (listBox(), rowCentre (2), 1, [&] { return mapping->getController() == second; }));
    ASSERT_TRUE (removalIsAsked() == false);
    ASSERT_TRUE (screen.click (button ("-"), 1, &removalIsAsked));
    EXPECT_EQ (shownAlert()->getName(), "Remove Controller");
    // Both the list and, after "Cancel", the file on disk are checked, since a removal touches the
    // two.
    EXPECT_TRUE (list.indexOf (second.get()) >= 0) << "nothing goes before the answer";
    ASSERT_TRUE (screen.click (*alertButton ("Cancel"), 1, [] { return shownAlert() == nullptr; }));
    EXPECT_EQ (list.size (true), 4);
    EXPECT_TRUE (second->getDocument().getFile().existsAsFile());

    // Kept apart from the controller, so the path can still be checked once the removal is done.
    const auto secondFile = second->getDocument().getFile();
    ASSERT_TRUE (removeAnswering ("OK", [&] { return list.indexOf (second.get()) < 0; }));
    EXPECT_FALSE (secondFile.exists());
    // The list was built-in, First, Second, Third. Taking out index 2 moves Third into that place,
    // and the mapping gets it.
    EXPECT_EQ (mapping->getController(), third) << "the controller that took its place";
    EXPECT_EQ (listBox().getSelectedController(), third);

    ASSERT_TRUE (removeAnswering ("OK", [&] { return list.indexOf (third.get()) < 0; }));
    // Third was at the end, so no controller moves into its place and the mapping takes the new
    // last one, First.
    EXPECT_EQ (mapping->getController(), first) << "the last one left";

    // The "-" button is disabled for a built-in controller, so it is taken out of the list
    // directly. That leaves First alone, and removing it shows what happens when the list runs
    // empty.
    list.remove (builtIn.get());
    ASSERT_TRUE (removeAnswering ("OK", [&] { return list.size (true) == 0; }));
    EXPECT_EQ (mapping->getController(), nullptr);
    EXPECT_FALSE (button ("-").isEnabled());
}

TEST_F (ControllerToolbarTest, InformationIsEditedFromTheButtonOrARowOfAUserController)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    const auto user = addUser ("Launch Pad", "Novel", "2", "Alice");
    mapping->setController (user);
    int asked = 0;
    juce::LookAndFeel* given = nullptr;
    // Stands in for the information dialog: it changes info in place and returns true to have the
    // change kept. The number in the model tells which call made it.
    list.infoEditor = [&] (ControllerInfo& info, juce::LookAndFeel* lookAndFeel)
    {
        given = lookAndFeel;
        info.setProperty (ControllerInfo::model, "Renamed " + juce::String (++asked));
        return true;
    };
    editors_test::ShownOnScreen screen (editor, { 100, 100 });

    ASSERT_TRUE (screen.click (button ("i"), 1, [&] { return asked == 1; }));
    EXPECT_EQ (given, &button ("i").getLookAndFeel());
    // The row's label changes only after messages have run, so the new text is waited for.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return label (*rowComponent (1), "ControllerModel")->getText() == "Renamed 1"; }));

    // A double click on the built-in row edits nothing; the events come in order, so once the
    // user row's double click is heard the first has been.
    ASSERT_TRUE (screen.doubleClick (listBox(), rowCentre (0), [&] { return mapping->getController() == builtIn; }));
    // asked goes from 1 to 2 here; had the built-in row opened the editor as well, it would end at
    // 3.
    ASSERT_TRUE (screen.doubleClick (listBox(), rowCentre (1), [&] { return asked == 2; }));
    // The look and feel comes from where the edit began: the button before, the list box now.
    EXPECT_EQ (given, &listBox().getLookAndFeel());
    EXPECT_EQ (user->getDocument().getInfo().getProperty (ControllerInfo::model), "Renamed 2");
    // Lets messages still waiting be handled, so a late extra call would show up in the count.
    test_support::runPostedMessages();
    EXPECT_EQ (asked, 2);
}

} // namespace controller_toolbar_test
