/*
 * Runs skins that carry scripts and checks in which order they run, what reloads keep, what the
 * settings bring back and how everything is taken down. Scripts run on a thread of their own: they
 * record texts under a lock, and their changes to the tree arrive through the message loop. A test
 * therefore loads, calls settle to let the queued scripts and their messages finish, and then
 * compares the record. Deleting the manager and calling makeManager again plays the next run of
 * the program, because the settings belong to the fixture and outlive the manager.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "services/settings/SettingsManager.h"
#include "tests/maquillage/scripting/ControlFixture.h"
#include "tests/maquillage/scripting/SkinFolder.h"
#include "tests/support/HiddenSettingsProvider.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace maquillage;
using skin_test_support::SkinFolder;

namespace SkinScriptsTest
{

// Each part leaves a trace in the record. "loads" counts the runs within one script context: it is
// 1 in a fresh one and would be 2 if the head ran again in the old one. The element's onLoad
// records the type of markLoaded, which is "function" if the head's scripts have already run. The
// last two scripts of the head must leave no trace.
const juce::String applicationText = R"xml(<application>
  <head>
    <style><big width="100" height="40"/><lit background-color="ff0000"/><kept persistantState="true" width="50" height="20"/></style>
    <script>
      var loads = (typeof loads === 'undefined' ? 0 : loads) + 1;
      testRecord ('head ' + operating_system);
      function markLoaded (id) { testAddClass (id, 'lit'); testRecord ('onLoad ' + id); }
      function echo (text) { return text + '|' + text.length; }
    </script>
    <script source="scripts/more.js"/>
    <script source="scripts/template.js?NAME=a+b"/>
    <script disabled="true">testRecord ('disabled');</script>
    <script feature="noSuchFeature">testRecord ('feature');</script>
  </head>
  <body onLoad="markLoaded ('box')">
    <block id="box" class="big"/>
    <block id="child" onLoad="testRecord ('element onLoad ' + typeof markLoaded)"/>
    <block id="panel" class="kept"/>
    <block id="plus">C++</block>
  </body>
</application>)xml";

/** Settings 0 (the skin parameters) and 1 (the data-source selections), both texts. */
struct ProgramSettings
{
    ProgramSettings() { manager.addProvider (provider); }
    // The provider is taken out before the members are destroyed, so the manager does not die with
    // it still registered.
    ~ProgramSettings() { manager.removeProvider (provider); }

    test_support::HiddenSettingsProvider provider { { settings::PropertyValue (juce::String()), settings::PropertyValue (juce::String()) } };
    settings::SettingsManager manager;
};

/** A layout manager with actions over a window and a skin folder. The stand-in script functions
    are called on the script thread: "testRecord" keeps its texts under a lock, "testAddClass"
    reaches the layout manager as the skin API's functions do. */
class SkinScripts : public ::testing::Test
{
protected:
    SkinScripts()
    {
        DeveloperConsole::getInstance().clear();
        skin.write ({ { "application.xml", applicationText }, { "scripts/more.js", "testRecord ('file ' + loads);" },
                     { "scripts/template.js", "testRecord ('NAME');" } });
        window.setSize (400, 300);
        makeManager();
    }

    // Deleting the layout manager ends its scripts, even endless ones. After that "testRecord" is
    // no longer called, and the lock and the list it reaches through "this" can be destroyed.
    ~SkinScripts() override
    {
        LayoutManager::deleteInstance();
        SkinManager::deleteInstance();
    }

    // Kept apart from the constructor because some tests delete the manager and need another. The
    // action manager goes with it, so the script functions have to be added again.
    void makeManager()
    {
        manager().initialise (&window, &program.manager, 0, 1, false, true);
        auto& actions = *manager().getGuiActionManager();

        actions.addScriptFunction ("testRecord", [this] (const juce::Array<juce::var>& arguments) {
            // The script thread writes the list while the test's thread may be reading it, so both
            // sides take this lock.
            const std::scoped_lock guard (recordLock);
            records.add (arguments[0].toString());
            return juce::var();
        });

        actions.addScriptFunction ("testAddClass", [] (const juce::Array<juce::var>& arguments) {
            // A script can still be running while the manager is deleted; getInstance would then
            // create a new one.
            if (auto* layout = LayoutManager::getInstanceWithoutCreating())
                layout->addClass (arguments[0].toString(), arguments[1].toString(), true, false);

            return juce::var();
        });
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    int load()
    {
        // The manager is given a bare pointer, so the fixture keeps the source alive beyond the
        // call.
        source = std::make_unique<SkinSourceFile> (skin.path(), -1);
        return manager().loadApplication (source.get(), -1, true, true, true);
    }

    /** The texts recorded so far, joined by "|". */
    juce::String recorded()
    {
        const std::scoped_lock guard (recordLock);
        return records.joinIntoString ("|");
    }

    /** Every script queued so far has run, and what it posted to the message thread too. */
    bool settle()
    {
        // Scripts run in the order they were queued, so the answer to this one means that the
        // earlier ones are through. The messages come second, since those scripts may have posted
        // them.
        const auto done = manager().evaluateScript ("'done'", "test") == "done";
        return done && test_support::runPostedMessages();
    }

    // The class is added from the script thread, so the change may arrive later; the loop is
    // pumped until it does.
    bool boxIsLit() { return test_support::runMessageLoopUntil ([] { return manager().hasClass ("box", "lit"); }, 30000); }

    SkinFolder skin;
    ProgramSettings program;
    juce::Component window;
    std::unique_ptr<SkinSourceFile> source;
    std::mutex recordLock;
    juce::StringArray records;
};

// The source writes every "+" of a document as "%2B" for the URLs of "source": the template's
// argument decodes to "a+b", and scripts and texts get their "+" back.
const juce::String oneLoad = "head linux|file 1|a+b|element onLoad function|onLoad box";

TEST_F (SkinScripts, HeadScriptsElementAndBodyOnLoadRunInOrderAndChangeTheTree)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    ASSERT_TRUE (settle());

    // The record shows the order: the head's script, its two files, the element's onLoad and last
    // the body's. The disabled script and the one for an absent feature are missing from it.
    EXPECT_EQ (recorded(), oneLoad);
    EXPECT_TRUE (boxIsLit());
    EXPECT_EQ (manager().findComponent ("box")->getBounds().getWidth(), 100);
    EXPECT_EQ (manager().findComponent ("plus")->getText(), "C++");

    // Handlers get their values as arguments: quotes, line breaks and non-ASCII text come back whole.
    const juce::String hostile (juce::CharPointer_UTF8 ("it's \"q\"\n\\ \xc3\xa9'); testRecord ('injected"));
    juce::var arguments;
    arguments.append (hostile);
    // Pasted into the script's source, the quote in this text would close its string and run
    // testRecord. Passed as a value it comes back whole, with its length, and the record below
    // stays as it was.
    EXPECT_EQ (manager().getScriptRunner()->callHandler ("echo", arguments, "test", true),
               hostile + "|" + juce::String (hostile.length()));
    EXPECT_TRUE (manager().evaluateCondition ("loads === 1", "test"));
    // A text that is not empty counts as true in JavaScript, but a condition holds here just for a
    // real true.
    EXPECT_FALSE (manager().evaluateCondition ("'yes'", "test"));
    ASSERT_TRUE (settle());
    EXPECT_EQ (recorded(), oneLoad);
}

TEST_F (SkinScripts, AFullReloadRunsTheScriptsOnceMoreInAFreshContext)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    ASSERT_TRUE (settle());
    // A mark that no document sets: if it is gone after the reload, the component was built anew
    // and not reused.
    manager().findComponent ("box")->getProperties().set ("first", true);

    // False means that the reload was carried out.
    EXPECT_FALSE (manager().reload (true, true, true));
    ASSERT_TRUE (settle());

    EXPECT_EQ (recorded(), oneLoad + "|" + oneLoad);
    EXPECT_FALSE (manager().findComponent ("box")->getProperties().contains ("first"));
    EXPECT_TRUE (boxIsLit());
    // The head's script adds 1 to a "loads" that already exists, so 2 would show that the old
    // context was still in use.
    EXPECT_EQ (manager().evaluateScript ("loads", "test"), "1");
}

TEST_F (SkinScripts, HandlersThatOnLoadRegistersHearTheStatesOfTheLoad)
{
    // The action manager listens to the control centre that exists when it is made.
    LayoutManager::deleteInstance();
    control::ControlCenter centre;
    deck_controls::Deck deck;
    deck_controls::Aliases aliases { deck };
    centre.addControllable (deck);
    centre.setFirstCommandTarget (&deck);
    // Made after the control centre, and given its script functions again, as the fixture's first
    // manager took its own away with it.
    makeManager();
    manager().getGuiActionManager()->addScriptFunction ("testRegisterCommandHandler", [] (const juce::Array<juce::var>& arguments) {
        GuiActionManager::getInstance().registerCommandHandler (arguments[0].toString(), arguments[1].toString());
        return juce::var();
    });
    manager().setAliasTranslator (&aliases);

    skin.write ({ { "application.xml", R"xml(<application>
        <head><script>function onState (alias, value) { testRecord (alias + '=' + value); }</script></head>
        <body onLoad="testRegisterCommandHandler ('deck.count', 'onState')"/></application>)xml" } });

    ASSERT_EQ (load(), LayoutManager::loaded);
    // Nothing changes the deck during the test, so this value can come just from the states sent
    // out by the load, after the body's onLoad registered the handler.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return recorded().contains ("deck.count=0"); }, 30000)) << recorded();
    // The centre, the deck and the aliases are locals. The manager that uses them is deleted here,
    // before they go out of scope, and not in the fixture's destructor.
    LayoutManager::deleteInstance();
}

TEST_F (SkinScripts, LayoutAndStyleReloadsKeepTheRunningScripts)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    ASSERT_TRUE (settle());
    // No document sets this variable, so running the scripts again could not bring it back; it
    // lasts just as long as the context does.
    manager().evaluateScript ("var state = 'kept';", "test");

    // With three true flags a reload starts a fresh context, as in the test above. These two
    // combinations leave the running one alone, and no onLoad runs a second time.
    EXPECT_FALSE (manager().reload (false, false, true));
    EXPECT_FALSE (manager().reload (true, false, false));
    ASSERT_TRUE (settle());

    EXPECT_EQ (recorded(), oneLoad);
    EXPECT_EQ (manager().evaluateScript ("state + ' ' + typeof markLoaded", "test"), "kept function");
    EXPECT_NE (manager().findComponent ("box"), nullptr);
}

TEST_F (SkinScripts, ABrokenOrEmptiedRootLeavesTheTreeAndItsScriptsWorking)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    ASSERT_TRUE (settle());
    auto* box = manager().findComponent ("box");

    // Three ways to be unusable: an empty document, one that stops early, and one with an unclosed
    // element inside a closed body.
    for (const auto* broken : { "", "<application><body>", "<application><body><block id='x'></body></application>" })
    {
        SCOPED_TRACE (broken);
        skin.write ({ { "application.xml", broken } });
        // True reports the failure. The same component and an answer from "echo" then show that
        // both the tree and the script context were left alone.
        EXPECT_TRUE (manager().reload (true, true, true));
        EXPECT_EQ (manager().findComponent ("box"), box);
        EXPECT_EQ (manager().evaluateScript ("echo ('x')", "test"), "x|1");
    }

    EXPECT_TRUE (skin_test_support::consoleHas ("Skin root, not reloaded"));
}

TEST_F (SkinScripts, ReloadingWhileAScriptChangesTheTreeLeavesAWorkingSkin)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    ASSERT_TRUE (settle());

    // The script thread floods the tree with changes while the tree it changes is rebuilt.
    manager().evaluateScriptAsync ("for (var i = 0; i < 20000; ++i) testAddClass ('box', i % 2 ? 'lit' : 'big');", "flood");
    // The reload starts right after the flood was queued, so both threads may be at work on the
    // tree at once. If each waited for the other, this call would not return.
    EXPECT_FALSE (manager().reload (true, true, true));
    ASSERT_TRUE (settle());

    EXPECT_TRUE (boxIsLit());
    // The flood itself records nothing, so two full records mean that the scripts of the second
    // load ran once and in order.
    EXPECT_EQ (recorded(), oneLoad + "|" + oneLoad);
}

TEST_F (SkinScripts, DeletingTheManagerStopsAScriptThatNeverEnds)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    ASSERT_TRUE (settle());

    manager().evaluateScriptAsync ("testRecord ('spinning'); while (true) testAddClass ('box', 'big');", "spin");
    // Waits until the script is known to be in its loop. Deleting the manager earlier might just
    // drop a script that had not started.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return recorded().contains ("spinning"); }, 30000));

    LayoutManager::deleteInstance();
    EXPECT_EQ (GuiActionManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (SkinManager::getInstanceWithoutCreating(), nullptr);
    // The loop may have left changes to "box" in the message queue; delivered now, they must cope
    // with a manager that is gone.
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST_F (SkinScripts, SkinParametersComeBackThroughTheSettings)
{
    struct Row { const char* key; juce::String value; juce::String readBack; };
    // The first row tries line breaks, markup characters and non-ASCII text, the second a value
    // that is XML itself. The last shows that a value set under an empty key is not kept.
    const Row rows[] = {
        { "colour", juce::CharPointer_UTF8 ("red\nline <&> \xc3\xa9"), juce::CharPointer_UTF8 ("red\nline <&> \xc3\xa9") },
        { "layout", "<panel open=\"1\"/>", "<panel open=\"1\"/>" },
        { "empty", "", "" },
        { "", "no key", "" },
    };

    for (const auto& row : rows)
        manager().setSkinParameter (row.key, row.value);

    // Writes the parameters to the settings, which the fixture owns, so the next manager can read
    // them there.
    manager().saveState();
    LayoutManager::deleteInstance();
    makeManager();

    for (const auto& row : rows)
        EXPECT_EQ (manager().getSkinParameter (row.key), row.readBack) << row.key;

    const auto xml = manager().getSkinParameterXml ("layout");
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->getBoolAttribute ("open"));
    // The text of "colour" is not XML and "missing" was not set: both give null, so a caller has
    // to check.
    EXPECT_EQ (manager().getSkinParameterXml ("colour"), nullptr);
    EXPECT_EQ (manager().getSkinParameterXml ("missing"), nullptr);
}

TEST_F (SkinScripts, PersistentStatesAndSelectionsSurviveTheNextRun)
{
    // Builds the same source twice, once for each run. It has the same address and the same
    // entries, so the saved selection can find its way back to it.
    auto makeFonts = [] {
        auto fonts = std::make_unique<DataSource> ("data://test/fonts", DataSource::singleSelection, DataSource::allAvailable);

        for (const auto* name : { "a", "b", "c" })
        {
            juce::PropertySet entry;
            entry.setValue ("default", name);
            fonts->addItem (entry, false);
        }

        fonts->setSelectionSaved (true);
        return fonts;
    };

    {
        auto fonts = makeFonts();
        DataSourceRegistry::getInstance().registerDataSource (fonts.get(), false);
        fonts->setSelected (2, true, false);

        ASSERT_EQ (load(), LayoutManager::loaded);
        // Where the performer dragged the panel.
        auto& shown = manager().findComponent ("panel")->displayedStyle;
        // The displayed position is changed, as dragging does, and the described one is left
        // alone.
        shown.x.setValue (123);
        shown.y.setValue (45);

        manager().saveState();
        // Done after the save, which needs the selection, and before the source goes out of scope,
        // as the registry was given a bare pointer.
        DataSourceRegistry::getInstance().unregisterDataSource (fonts.get());
    }

    LayoutManager::deleteInstance();
    makeManager();
    ASSERT_EQ (load(), LayoutManager::loaded);

    const auto& described = manager().findComponent ("panel")->describedStyle;
    // What was displayed at the save comes back as the described position, while the width still
    // comes from the style class "kept".
    EXPECT_EQ (described.x.getValue(), 123);
    EXPECT_EQ (described.y.getValue(), 45);
    EXPECT_EQ (described.width.getValue(), 50);

    auto fonts = makeFonts();
    DataSourceRegistry::getInstance().registerDataSource (fonts.get(), false);
    // Nothing in this run selects an entry, so index 2, the third one, "c", comes from the
    // settings.
    EXPECT_EQ (fonts->getFirstSelectedIndex(), 2);
    DataSourceRegistry::getInstance().unregisterDataSource (fonts.get());
}

TEST_F (SkinScripts, TheSkinManagerSwitchesSkinsThroughTheLayoutManager)
{
    SkinFolder skins;
    skins.write ({ { "manifest.xml", R"(<manifest hasMultipleSkins="true">
                      <skin><relativeRootPath>one/</relativeRootPath></skin>
                      <skin><relativeRootPath>two/</relativeRootPath></skin></manifest>)" },
                   { "one/manifest.xml", "<manifest><name>One</name></manifest>" },
                   { "two/manifest.xml", "<manifest><name>Two</name></manifest>" },
                   { "one/application.xml", "<application><body><block id='one'/></body></application>" },
                   { "two/application.xml", "<application><head><script>testRecord ('two');</script></head>"
                                            "<body><block id='two'/></body></application>" } });

    auto& skinManager = SkinManager::getInstance();
    // The skin manager takes ownership of this source, whereas loadApplication is lent one by the
    // caller.
    skinManager.setDefaultSource (std::make_unique<SkinSourceFile> (skins.path(), 0));
    skinManager.setSkin ({}, 0);
    ASSERT_TRUE (skinManager.loadCurrentSkin());
    EXPECT_NE (manager().findComponent ("one"), nullptr);

    // Selecting is enough to load: the second skin replaces the first without another call of
    // loadCurrentSkin, and its head script runs.
    ASSERT_TRUE (skinManager.selectSkin (1));
    ASSERT_TRUE (settle());
    EXPECT_EQ (manager().findComponent ("one"), nullptr);
    EXPECT_NE (manager().findComponent ("two"), nullptr);
    EXPECT_EQ (skinManager.getSelectedSkinIndex(), 1);
    EXPECT_EQ (recorded(), "two");

    // Clearing with unloading leaves no source, and a reload then fails without touching anything.
    manager().clear (true, true, true, true);
    EXPECT_EQ (skinManager.getSkinSource(), nullptr);
    // True again stands for failure: without a source there is nothing to read.
    EXPECT_TRUE (manager().reload (true, true, true));
}

TEST_F (SkinScripts, ASourceDeletedWhileCurrentIsForgotten)
{
    ASSERT_EQ (load(), LayoutManager::loaded);
    EXPECT_EQ (SkinManager::getInstance().getSkinSource(), source.get());

    // Deletes the source without telling either manager first. The current source must then read
    // as null and not as a pointer to a dead object.
    source.reset();
    EXPECT_EQ (SkinManager::getInstance().getSkinSource(), nullptr);
    EXPECT_TRUE (manager().reload (true, true, true));
    // Saving must also get by without a source, for instance when the program ends in this state.
    manager().saveState();
}

} // namespace SkinScriptsTest
