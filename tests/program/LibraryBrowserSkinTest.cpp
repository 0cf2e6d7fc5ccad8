// The library's browsers inside the skin: their widget kinds, their rows built from cell templates
// by the layout manager, and the row values that reach scripts.
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "program/marlowfen/LibraryBrowserSkin.h"
#include "program/marlowfen/SkinDatabaseBrowser.h"
#include "program/marlowfen/SkinFilesBrowser.h"
#include "program/marlowfen/SkinTemplateRow.h"

#include "tests/engine/session/PackFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace library_browser_skin_test
{

using marlowfen_program::LibraryBrowserSkin;

/** The browser skin installed before the layout manager makes its component factory, as at start-up. */
class LibraryBrowserSkinTest : public ::testing::Test
{
protected:
    // The skin member is already constructed when this body runs. Deleting any layout manager an
    // earlier test left makes the next getInstance() build a new one, with its factory, while this
    // skin is in place.
    LibraryBrowserSkinTest() { maquillage::LayoutManager::deleteInstance(); }
    // Runs before the skin member is destroyed, so the manager and what it built go first and
    // never outlive the skin.
    ~LibraryBrowserSkinTest() override { maquillage::LayoutManager::deleteInstance(); }

    LibraryBrowserSkin skin;
};

/** A skin's one element built alone by the layout manager and shown in a window of its own, as a
    browser makes its steps only once it shows. */
struct ShownSkinElement
{
    // The text needs an outer element, since buildChildren builds what is inside the root and not
    // the root itself. Text that does not parse, or that gives no child or several, leaves placed
    // null, and hosted() then returns null for the test to assert on.
    explicit ShownSkinElement (const juce::String& skinText)
    {
        const auto element = juce::parseXML (skinText);

        if (element == nullptr)
            return;

        std::unordered_map<juce::String, juce::String> defaultCases;
        maquillage::LayoutManager::getInstance().buildChildren (*element, &holder, defaultCases, -1, false);

        if (holder.getNumChildComponents() != 1)
            return;

        placed = dynamic_cast<maquillage::LayoutComponent*> (holder.getChildComponent (0));
        // The sizes are set from the outside in: the window's 400 by 300 goes to the holder, then
        // to the placed component, then to the browser it hosts.
        window.setBounds (0, 0, 400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        holder.setBounds (window.getLocalBounds());
        placed->setBounds (holder.getLocalBounds());
        placed->setVisible (true);

        if (auto* hosted = placed->getHostedComponent())
            hosted->setBounds (placed->getLocalBounds());

        // Comes last on purpose: a component counts as showing only when its whole chain of
        // parents does, so the browser first shows with its final size.
        window.addAndMakeVisible (holder);
    }

    // The holder is a member, not something the window owns, so it is taken out before both are
    // destroyed.
    ~ShownSkinElement() { window.removeChildComponent (&holder); }

    /** The element's component, when it is one of that kind. */
    template <typename Hosted>
    Hosted* hosted() const
    {
        // Null also when the element was built but hosts another kind of component, so one null
        // check in the test covers every failure.
        return placed == nullptr ? nullptr : dynamic_cast<Hosted*> (placed->getHostedComponent());
    }

    juce::Component window;
    maquillage::LayoutComponent holder { nullptr, nullptr, nullptr, true };
    maquillage::LayoutComponent* placed = nullptr;
};

/** The texts of the rows the skin built for a browser's first step. */
template <typename Browser>
juce::StringArray rowTextsOf (Browser& browser)
{
    auto& list = browser.getList (0)->getListBox();
    // Brings the list box up to date with its model, so that row components exist for the rows
    // counted below.
    list.updateContent();
    juce::StringArray shown;

    // A list box has components only for the rows in view, and gives null for the others. The cast
    // skips those and any row the skin did not build, so the result can be shorter than
    // getNumRows().
    for (int row = 0; row < browser.getList (0)->getNumRows(); ++row)
        if (auto* built = dynamic_cast<marlowfen_program::SkinTemplateRow*> (list.getComponentForRowNumber (row)))
            shown.add (built->getTemplateRoot().getText());

    return shown;
}

TEST_F (LibraryBrowserSkinTest, SkinsCanNameBothBrowsers)
{
    auto& factory = maquillage::LayoutManager::getInstance().getComponentFactory();
    EXPECT_EQ (samples::getBrowserSkin(), &skin);

    for (const juce::String tag : { "databaseColumnNavigation", "filesColumnNavigation" })
    {
        auto* widget = factory.createComponent (tag);
        ASSERT_NE (widget, nullptr) << tag;
        // Both widgets pass the cast to ColumnNavigationComponent below, so the tag name kept in
        // the behaviour is what tells them apart here.
        auto* behaviour = maquillage::ComponentAdditionalBehaviour::of (widget);
        ASSERT_NE (behaviour, nullptr) << tag;
        EXPECT_EQ (behaviour->getTagName(), tag);
        EXPECT_NE (dynamic_cast<samples::ColumnNavigationComponent*> (widget), nullptr) << tag;
        // The factory made the widget, so it is handed back to it and not deleted directly.
        factory.destroyComponent (widget);
    }
}

TEST_F (LibraryBrowserSkinTest, ARowTakesItsValuesAndKeepsItsScriptsTemplates)
{
    // Called for its effect alone: the fixture left no manager, and this makes one before the row
    // is built.
    maquillage::LayoutManager::getInstance();
    const auto row = skin.buildRow (R"row(<block id="row" onClick="pick('{{name}}')" onDblClick="open('{{name}}')">{{name}}<block id="size">{{size}}</block></block>)row",
                                    false);
    ASSERT_NE (row, nullptr);

    // The template names {{name}} three times and {{size}} once, yet each key is listed once.
    // Sorting keeps the check independent of the order in which they are found.
    auto keys = row->getTemplateKeys();
    keys.sort (false);
    EXPECT_EQ (keys, juce::StringArray ({ "name", "size" }));
    // The scripts keep their placeholders while the texts get theirs replaced, so a click script
    // still needs its values put in when it is run.
    EXPECT_EQ (row->getClickScript(), "pick('{{name}}')");
    EXPECT_EQ (row->getDoubleClickScript(), "open('{{name}}')");

    juce::StringPairArray values;
    values.set ("name", "Drums");
    values.set ("size", "12");
    EXPECT_TRUE (row->applyTemplateValues (values));
    EXPECT_FALSE (row->applyTemplateValues (values)) << "the same values change nothing";

    auto& root = dynamic_cast<marlowfen_program::SkinTemplateRow&> (*row).getTemplateRoot();
    EXPECT_EQ (root.getText(), "Drums");
    juce::StringArray childTexts;

    for (int i = 0; i < root.getNumLayoutChildren(); ++i)
        if (auto* child = dynamic_cast<maquillage::LayoutComponent*> (root.getLayoutChild (i)))
            childTexts.add (child->getId() + "=" + child->getText());

    // The bare {{name}} became the root's own text, so the size block is the only child and its 12
    // the only entry.
    EXPECT_EQ (childTexts, juce::StringArray ({ "size=12" }));

    // The template's block states no size, so it is the root's parent that is checked: it must
    // follow the row to the full 300 by 40.
    row->setSize (300, 40);
    EXPECT_EQ (root.getParentComponent()->getBounds(), juce::Rectangle<int> (0, 0, 300, 40)) << "the template is laid out in the row";
}

TEST_F (LibraryBrowserSkinTest, TemplatesThatBuildNothingGiveNoRow)
{
    maquillage::LayoutManager::getInstance();

    // None of these holds an element: nothing, bare text, broken XML, a lone comment and a lone
    // declaration. Each must give null from both builders, as a template comes from a skin's
    // author and may be anything.
    for (const char* text : { "", "just text", "<unclosed", "<!-- a comment -->", "<?xml version=\"1.0\"?>" })
    {
        EXPECT_EQ (skin.buildRow (juce::String::fromUTF8 (text), false), nullptr) << text;
        EXPECT_EQ (skin.buildComponent (juce::String::fromUTF8 (text)), nullptr) << text;
    }

    EXPECT_EQ (skin.getDrawable ("button-normal.svg"), nullptr) << "no skin is loaded";
}

TEST_F (LibraryBrowserSkinTest, AFilesBrowserInASkinListsItsFolderInRowsTheSkinBuilt)
{
    // createTempFile only picks an unused name and creates nothing, so the folder is made in the
    // next step.
    const auto folder = juce::File::createTempFile ("browser");
    ASSERT_TRUE (folder.createDirectory());
    folder.getChildFile ("kick.wav").create();
    folder.getChildFile ("snare.wav").create();

    ShownSkinElement shown ("<skin><filesColumnNavigation id=\"files\"><param name=\"displayStyle\" value=\"columns\"/>"
                            "<navigationStep><param name=\"rootDirectory\" value=\"" + folder.getFullPathName() + "\"/>"
                            "<param name=\"filesFilter\" value=\"*.wav\"/>"
                            "<cellTemplate><block>{{fileName}}</block></cellTemplate></navigationStep>"
                            "</filesColumnNavigation></skin>");
    auto* browser = shown.hosted<marlowfen_program::SkinFilesBrowser>();
    ASSERT_NE (browser, nullptr);
    // The step and its rows arrive while messages run. The step count is tested first, so getList
    // (0) is asked for only once there is a first step.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return browser->getNumSteps() == 1 && browser->getList (0)->getNumRows() == 2; }));

    auto texts = rowTextsOf (*browser);
    texts.sort (false);
    EXPECT_EQ (texts, juce::StringArray ({ "kick.wav", "snare.wav" }));
    folder.deleteRecursively();
}

/** The browser skin over a library that holds packs, as in the running program. */
struct DatabaseBrowserSkin : session_tests::PackFixture
{
    DatabaseBrowserSkin()
    {
        maquillage::LayoutManager::deleteInstance();
        makePackSession();
        library().addPack ("Drums", 8, 8);
        library().addPack ("Keys", 8, 8);
    }
    // Runs before the skin and the base fixture's session are destroyed, so the manager's browsers
    // go while both still exist.
    ~DatabaseBrowserSkin() override { maquillage::LayoutManager::deleteInstance(); }

    LibraryBrowserSkin skin;
};

TEST_F (DatabaseBrowserSkin, ADatabaseBrowserInASkinListsThePacksInRowsTheSkinBuilt)
{
    ShownSkinElement shown (R"(<skin><databaseColumnNavigation id="library"><param name="displayStyle" value="slider"/>
        <navigationStep><param name="tableName" value="samplePacks"/><param name="filterColumn" value="samplePacks.name"/>
        <param name="sortColumns" value="Name:samplePacks.name"/>
        <cellTemplate><block>{{samplePacks.name}}</block></cellTemplate></navigationStep>
        </databaseColumnNavigation></skin>)");
    auto* browser = shown.hosted<marlowfen_program::SkinDatabaseBrowser>();
    ASSERT_NE (browser, nullptr);
    // At least two rows, and contains() below: the check holds even if the library lists more than
    // the two packs added here.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return browser->getNumSteps() == 1 && browser->getList (0)->getNumRows() >= 2; }));

    const auto texts = rowTextsOf (*browser);
    EXPECT_TRUE (texts.contains ("Drums") && texts.contains ("Keys")) << texts.joinIntoString (", ");
}

/** A skin whose rows ask for a share of their list's width and leave clicks to it, as the
    built-in skin's do. */
const char* const shareOfTheListSkin = R"(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      <fill width="100%" height="100%"/>
      <row width="100%" height="30" forceHandleMouseEvents="false" background-color="ffff0000"/>
    </style>
  </head>
  <body class="fill">
    <databaseColumnNavigation id="library" class="fill">
      <param name="displayStyle" value="columns"/>
      <navigationStep><param name="tableName" value="samplePacks"/>
        <cellTemplate><block class="row">{{samplePacks.name}}</block></cellTemplate></navigationStep>
    </databaseColumnNavigation>
  </body>
</application>
)";

TEST_F (DatabaseBrowserSkin, RowsOfAShareOfTheListFillTheirRowAndTheListTakesTheirClicks)
{
    const auto folder = test_support::createUniqueTempFolder ("browser-skin-");
    folder.getChildFile ("application.xml").replaceWithText (shareOfTheListSkin);
    maquillage::SkinSourceFile source { folder.getFullPathName(), -1 };

    juce::Component window;
    window.setBounds (0, 0, 400, 300);
    window.addToDesktop (0);
    window.setVisible (true);
    auto& layout = maquillage::LayoutManager::getInstance();
    layout.initialise (&window);
    ASSERT_EQ (layout.loadApplication (&source, true, true, true), maquillage::LayoutManager::loaded);

    auto* placed = layout.findComponent ("library");
    ASSERT_NE (placed, nullptr);
    auto* browser = dynamic_cast<marlowfen_program::SkinDatabaseBrowser*> (placed->getHostedComponent());
    ASSERT_NE (browser, nullptr);
    // Waits for a width too, since the row checks below compare bounds that mean nothing until the
    // skin's layout has sized the browser.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return browser->getNumSteps() == 1 && browser->getList (0)->getNumRows() >= 2 && browser->getWidth() > 0; }))
        << browser->getNumSteps() << " steps, " << browser->getWidth() << " wide";

    auto& list = browser->getList (0)->getListBox();
    list.updateContent();
    // The 30 comes from the height in the skin's row style: the list takes its row height from the
    // template.
    ASSERT_EQ (list.getRowHeight(), 30);

    for (int row = 0; row < 2; ++row)
    {
        auto* built = dynamic_cast<marlowfen_program::SkinTemplateRow*> (list.getComponentForRowNumber (row));
        ASSERT_NE (built, nullptr) << row;
        EXPECT_EQ (built->getTemplateRoot().getBounds(), built->getLocalBounds()) << "row " << row << " does not show its template across the row";
        EXPECT_EQ (built->getWidth(), list.getVisibleRowWidth()) << row;

        // What the pointer meets in the middle of the row is the list's own row, which selects it.
        auto* listRow = built->getParentComponent();
        // getComponentAt returns the deepest component that accepts the pointer there. With
        // forceHandleMouseEvents off, the built row and its template let it through and the list's
        // row itself is returned; otherwise it would be one of them.
        EXPECT_EQ (listRow->getComponentAt (listRow->getLocalBounds().getCentre()), listRow) << "row " << row << " keeps its clicks from the list";
    }

    // Done here and not left to the fixture: the window and the skin source are locals the manager
    // was given, and they are gone by the time the fixture's destructor runs.
    maquillage::LayoutManager::deleteInstance();
    folder.deleteRecursively();
}

TEST (LibraryBrowserSkin, ValuesStayTextInsideScriptStrings)
{
    // A value lands between the quotes of a script such as pick('{{name}}'), so it must not be
    // able to end the string. In the fourth case each quote gains a backslash, and quit() stays
    // text. Line feed and return get their short escapes, other control characters two hex digits:
    // a tab, 9, becomes \x09. Only the "<" of a tag is replaced; in \x3cb> the escape takes
    // exactly two digits, so the b is still a letter. U+2028 is escaped as a line separator, while
    // the é passes unchanged.
    const struct
    {
        const char* value;
        const char* escaped;
    } cases[] = {
        { "Drums", "Drums" },
        { "it's", "it\\'s" },
        { "say \"hi\"", "say \\\"hi\\\"" },
        { "');quit();('", "\\');quit();(\\'" },
        { "back\\slash", "back\\\\slash" },
        { "two\nlines\r", "two\\nlines\\r" },
        { "</script><b>", "\\x3c/script>\\x3cb>" },
        { "tab\tbell\a", "tab\\x09bell\\x07" },
        { "\xe2\x80\xa8", "\\u2028" },
        { "caf\xc3\xa9", "caf\xc3\xa9" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LibraryBrowserSkin::escapeForScript (juce::String::fromUTF8 (c.value)), juce::String::fromUTF8 (c.escaped)) << c.value;
}

} // namespace library_browser_skin_test
