/*
 * Loads skins from folders into the layout manager and checks the tree that results: bounds,
 * visibility, lookups, the lists of ids and files, and the console's messages. The small skin
 * comes from the source tree; the other tests write their documents to a temporary folder, so that
 * they can break or replace them between loads. A load goes from a SkinSourceFile through
 * loadApplication, and later changes go through reload or a layout pass. Note the two conventions
 * for results: loadApplication answers with a named state, while reload answers true when it
 * failed.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace SkinLoadingTest
{

juce::File smallSkinFolder()
{
    return juce::File (test_support::sourceFolder()).getChildFile ("tests/maquillage/layout/skins/small");
}

// Matches part of a line, so a test needs to know just the telling piece of a message. The fixture
// clears the console before each test, so a hit comes from the running one.
bool consoleHas (const juce::String& fragment)
{
    for (const auto& line : DeveloperConsole::getInstance().getLines())
        if (line.text.contains (fragment))
            return true;

    return false;
}

struct CountingListener : LayoutManagerListener
{
    void layoutWillLoad (LayoutManager*, SkinSource*) override { ++willLoad; }
    void layoutLoaded (LayoutManager*) override { ++loadedCount; }

    int willLoad = 0;
    int loadedCount = 0;
};

/** A layout manager over a window of a given size, deleted after each test. */
class SkinLoading : public ::testing::Test
{
protected:
    SkinLoading()
    {
        DeveloperConsole::getInstance().clear();
        // The window gets its size before the manager is attached to it, so the first layout
        // already works with 800 x 600.
        window.setSize (800, 600);
        manager().initialise (&window);
    }

    // The sources are locals of the tests and are gone by now, so the manager is deleted after its
    // source but before the window it was given.
    ~SkinLoading() override { LayoutManager::deleteInstance(); }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    juce::Rectangle<int> boundsOf (const juce::String& id) const
    {
        auto* component = manager().findComponent (id);
        // An unknown id gives a rectangle that no row of the tests expects, so a missing element
        // shows up as a failed comparison, not as a null access.
        return component != nullptr ? component->getBounds() : juce::Rectangle<int> { -1, -1, -1, -1 };
    }

    void resizeWindow (int width, int height)
    {
        window.setSize (width, height);
        // The window is a plain juce::Component, which does not pass its new size on to its
        // children, so the root is resized as well.
        manager().getRootComponent()->setSize (width, height);
    }

    juce::Component window;
};

TEST_F (SkinLoading, TheSmallSkinIsLaidOutAtTwoWindowSizes)
{
    SkinSourceFile source (smallSkinFolder().getFullPathName(), -1);
    ASSERT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
    ASSERT_TRUE (manager().isSkinLoaded());

    struct Row { const char* id; juce::Rectangle<int> at800x600; juce::Rectangle<int> at1000x500; };
    // Bounds are relative to the parent. "main" takes what the bars leave: 600 - 40 - 30 = 530,
    // then 500 - 40 - 30 = 430. "side" is a quarter of the width, 200 and then 250, and "content"
    // the rest. "centred" sits in the middle of "content": (600 - 50) / 2 = 275 and (530 - 50) / 2
    // = 240. "stop" keeps its left edge 70 from the right end of the window.
    const Row rows[] = {
        { "body", { 0, 0, 800, 600 }, { 0, 0, 1000, 500 } },
        { "toolbar", { 0, 0, 800, 40 }, { 0, 0, 1000, 40 } },
        { "play", { 15, 15, 60, 20 }, { 15, 15, 60, 20 } },
        { "stop", { 730, 5, 76, 20 }, { 930, 5, 76, 20 } },
        { "main", { 0, 40, 800, 530 }, { 0, 40, 1000, 430 } },
        { "side", { 0, 0, 200, 530 }, { 0, 0, 250, 430 } },
        { "content", { 200, 0, 600, 530 }, { 250, 0, 750, 430 } },
        { "centred", { 275, 240, 50, 50 }, { 350, 190, 50, 50 } },
        { "footer", { 0, 570, 800, 30 }, { 0, 470, 1000, 30 } },
        { "caseB", { 0, 0, 800, 30 }, { 0, 0, 1000, 30 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (boundsOf (row.id), row.at800x600) << row.id << " at 800 x 600";

    // Nothing is reloaded here: the same components must move to their second bounds by layout
    // alone.
    resizeWindow (1000, 500);

    for (const auto& row : rows)
        EXPECT_EQ (boundsOf (row.id), row.at1000x500) << row.id << " at 1000 x 500";

    // The case that is not chosen is built all the same and merely hidden, unlike "notBuilt" and
    // "disabledBlock", which have no component.
    EXPECT_FALSE (manager().findComponent ("caseA")->isVisible());
    EXPECT_TRUE (manager().findComponent ("caseB")->isVisible());
    EXPECT_EQ (manager().getSwitchCase ("view"), "b");
    EXPECT_EQ (manager().findComponent ("notBuilt"), nullptr);
    EXPECT_EQ (manager().findComponent ("disabledBlock"), nullptr);
    EXPECT_EQ (manager().findComponent ("play")->getText(), "Play");
    EXPECT_EQ (manager().findComponentsForInputAddress ("@transport:stop").getFirst(), manager().findComponent ("stop"));
    // Elements without an input address must not count as matches for an empty one.
    EXPECT_TRUE (manager().findComponentsForInputAddress ({}).isEmpty());
    EXPECT_NE (manager().findComponentByTag ("block"), nullptr);
    // The root document is listed under an empty name, the included one under its path in the
    // skin.
    EXPECT_EQ (manager().getLayoutFiles(), juce::StringArray ({ "", "content.xml" }));
    EXPECT_TRUE (manager().getStyleFiles().contains ("buttons.xml"));
    EXPECT_TRUE (consoleHas ("Using unknown style class: screen"));
    // The ids are read from the documents and not from the tree, in document order:
    // "disabledBlock" is listed although no component bears that id. The body's own id is left
    // out.
    EXPECT_EQ (manager().getSkinElementIds(),
               juce::StringArray ({ "toolbar", "play", "stop", "main", "side", "content", "centred", "footer", "caseA",
                                    "caseB", "disabledBlock" }));
}

TEST_F (SkinLoading, ReloadsReportSuccessFailureAndBusyDistinctly)
{
    // No "." in the folder's name: a source takes such a root for a document.
    const auto folder = test_support::createUniqueTempFolder ("skin");
    const auto document = folder.getChildFile ("application.xml");
    document.replaceWithText ("<application><body><block id='a' class='x'/></body></application>");

    SkinSourceFile source (folder.getFullPathName(), -1);
    CountingListener listener;
    manager().addListener (&listener);

    ASSERT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
    auto* before = manager().findComponent ("a");
    ASSERT_NE (before, nullptr);

    // A broken or emptied document leaves the working interface in place.
    for (const auto* broken : { "<application><body>", "" })
    {
        document.replaceWithText (broken);
        // True means that the reload failed. The pointer comparison below shows that the old
        // component itself is still there, not an equal one built again.
        EXPECT_TRUE (manager().reload (true, true, true)) << broken;
        EXPECT_EQ (manager().findComponent ("a"), before);
        EXPECT_TRUE (manager().getRootComponent()->isParentOf (before));
    }

    document.replaceWithText ("<application><body><block id='b'/></body></application>");
    // The counters start again after the two failed attempts, so the numbers below belong to one
    // successful reload: two announcements and one completion.
    listener.willLoad = listener.loadedCount = 0;
    EXPECT_FALSE (manager().reload (true, true, true));
    EXPECT_EQ (listener.willLoad, 2);
    EXPECT_EQ (listener.loadedCount, 1);
    EXPECT_EQ (manager().findComponent ("a"), nullptr);
    EXPECT_NE (manager().findComponent ("b"), nullptr);

    // A reload asked for from inside a reload is refused as busy, not reported as a failure.
    struct Reentrant : LayoutManagerListener
    {
        void layoutWillLoad (LayoutManager* m, SkinSource*) override
        {
            // One reload calls this twice, as counted above. The flag keeps the answers of the
            // first call and bars a further nested request.
            if (! asked)
            {
                asked = true;
                nestedResult = m->reload (true, true, true);
                busy = m->isReloading();
            }
        }

        // "nestedResult" starts as true and "busy" as false, the opposite of what is expected, so
        // a listener that is not called makes the test fail.
        bool asked = false, nestedResult = true, busy = false;
    } reentrant;

    manager().addListener (&reentrant);
    EXPECT_FALSE (manager().reload (true, true, true));
    // A refused reload answers false, just as a completed one does; isReloading is what tells the
    // two apart.
    EXPECT_FALSE (reentrant.nestedResult);
    EXPECT_TRUE (reentrant.busy);
    // Both listeners are locals, while the manager lives on until the fixture's destructor, so
    // they are taken off before they go out of scope.
    manager().removeListener (&reentrant);
    manager().removeListener (&listener);

    folder.deleteRecursively();
}

TEST_F (SkinLoading, HostileSkinsAreRefusedWithoutACrash)
{
    // createTempFile picks a name without creating anything; making "skin" creates the sandbox
    // above it too. That leaves room beside the skin for a document outside it.
    const auto sandbox = juce::File::createTempFile ("hostile");
    const auto folder = sandbox.getChildFile ("skin");
    ASSERT_TRUE (folder.createDirectory());
    // No other document holds the id "escaped", so finding it in the tree would show that a path
    // out of the skin was followed.
    sandbox.getChildFile ("outside.xml").replaceWithText ("<layout><body><block id='escaped'/></body></layout>");
    // By its name the link lies in the skin, but its target does not: a check of the path's text
    // alone would let it through.
    sandbox.getChildFile ("outside.xml").createSymbolicLink (folder.getChildFile ("link.xml"), true);

    juce::String deep;

    for (int i = 0; i < 400; ++i)
        deep << "<block>";

    deep << "<block id='deepest'/>";

    for (int i = 0; i < 400; ++i)
        deep << "</block>";

    // Three levels of 40 inclusions make 40 + 1,600 + 64,000 = 65,640 from a few small documents.
    // None of them includes itself, so the check for loops does not end this; the limit on the
    // number of inclusions does.
    juce::String fanOut = "<layout><body>";

    for (int i = 0; i < 40; ++i)
        fanOut << "<block source='fan2.xml'/>";

    fanOut << "</body></layout>";

    // Two kinds of loop: a document that includes itself, and a pair that include each other,
    // where the second request for "a.xml" is the one refused.
    folder.getChildFile ("self.xml").replaceWithText ("<layout><body><block id='self' source='self.xml'/></body></layout>");
    folder.getChildFile ("a.xml").replaceWithText ("<layout><body><block source='b.xml'/></body></layout>");
    folder.getChildFile ("b.xml").replaceWithText ("<layout><body><block id='inB' source='a.xml'/></body></layout>");
    folder.getChildFile ("fan1.xml").replaceWithText (fanOut);
    folder.getChildFile ("fan2.xml").replaceWithText (fanOut.replace ("fan2.xml", "fan3.xml"));
    folder.getChildFile ("fan3.xml").replaceWithText (fanOut.replace ("fan2.xml", "leaf.xml"));
    folder.getChildFile ("leaf.xml").replaceWithText ("<layout><body><block/></body></layout>");
    folder.getChildFile ("application.xml")
        .replaceWithText ("<application><head><style source='/etc/passwd'/><style source='../outside.xml'/></head><body>"
                          "<block id='up' source='../outside.xml'/><block id='link' source='link.xml'/>"
                          "<block id='absolute' source='" + sandbox.getChildFile ("outside.xml").getFullPathName() + "'/>"
                          "<block source='self.xml'/><block source='a.xml'/><block source='fan1.xml'/>"
                          + deep + "</body></application>");

    SkinSourceFile source (folder.getFullPathName(), -1);
    // The load as a whole succeeds: a refused path or inclusion costs its own part of the tree and
    // leaves the rest.
    ASSERT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);

    EXPECT_EQ (manager().findComponent ("escaped"), nullptr);
    // An element of the root whose path is refused stays, without the content it asked for. By
    // contrast "self" and "inB", whose sources would close a loop, are not built.
    EXPECT_NE (manager().findComponent ("up"), nullptr);
    EXPECT_NE (manager().findComponent ("link"), nullptr);
    EXPECT_NE (manager().findComponent ("absolute"), nullptr);
    EXPECT_EQ (manager().findComponent ("self"), nullptr);
    EXPECT_EQ (manager().findComponent ("inB"), nullptr);
    EXPECT_EQ (manager().findComponent ("deepest"), nullptr);
    EXPECT_TRUE (consoleHas ("Skin path refused, it leaves the skin: ../outside.xml"));
    EXPECT_TRUE (consoleHas ("Skin path refused, it leaves the skin: link.xml"));
    EXPECT_TRUE (consoleHas ("Skin path refused, it leaves the skin: /etc/passwd"));
    EXPECT_TRUE (consoleHas ("Skin inclusion refused, it would loop: self.xml"));
    EXPECT_TRUE (consoleHas ("Skin inclusion refused, it would loop: a.xml"));
    EXPECT_TRUE (consoleHas ("nested too deeply"));
    EXPECT_TRUE (consoleHas ("too many"));
    // The list has an entry for the root document as well, so the bound lies a little above
    // maxInclusions.
    EXPECT_LE (manager().getLayoutFiles().size(), LayoutManager::maxInclusions + 2);
    // The ids are gathered by reading the documents, so that walk too has to come to an end on the
    // loops and the fan-out.
    EXPECT_FALSE (manager().getSkinElementIds().isEmpty());

    // One step down and two up end just above the skin's folder, so the path is refused although
    // it starts inside.
    EXPECT_FALSE (source.resolve ("images/../../outside.xml"));
    EXPECT_FALSE (source.resolve ("C:\\outside.xml"));
    // Resolving judges where a path leads, not whether a file exists there.
    EXPECT_TRUE (source.resolve ("images/missing.png"));
    EXPECT_FALSE (source.getImage ("../outside.xml", -1).isValid());

    sandbox.deleteRecursively();
}

TEST_F (SkinLoading, OneModuleIncludedWithArgumentsStandsForManyElements)
{
    // No "." in the folder's name: a source takes such a root for a document.
    const auto folder = test_support::createUniqueTempFolder ("skin");
    // Arguments replace their placeholders throughout the text before it is parsed: with {{c}} = 0
    // and {{r}} = 1 the element gets the id "pad_0_1", the address "@pad0:1" and the text "0,1".
    folder.getChildFile ("pad.xml").replaceWithText ("<layout><body><block id='pad_{{c}}_{{r}}' controlAddressIn='@pad{{c}}:{{r}}'>"
                                                     "{{c}},{{r}}</block></body></layout>");
    // A module that includes itself under other arguments would still build forever.
    folder.getChildFile ("loop.xml").replaceWithText ("<layout><body><block id='loop{{n}}' source='loop.xml?{{n}}=2'/></body></layout>");
    folder.getChildFile ("application.xml")
        .replaceWithText ("<application><body><block id='before'/>"
                          "<block source='pad.xml?{{c}}=0&amp;{{r}}=1'/><block source='pad.xml?{{c}}=1&amp;{{r}}=1'/>"
                          // An argument that breaks the document's markup, and one with pluses (an
                          // XML document's own pluses reach its references escaped, so both stay
                          // pluses) and an overlong UTF-8 form.
                          "<block id='broken' source='pad.xml?{{c}}=%3C&amp;{{r}}=0'/>"
                          "<block source='pad.xml?{{c}}=a+b%2Bc%C0%80&amp;{{r}}=2'/>"
                          "<block source='loop.xml?{{n}}=1'/><block id='after'/></body></application>");

    SkinSourceFile source (folder.getFullPathName(), -1);
    ASSERT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);

    struct Pad
    {
        const char *id, *text, *address;
    };

    for (const auto& c : { Pad { "pad_0_1", "0,1", "@pad0:1" }, Pad { "pad_1_1", "1,1", "@pad1:1" } })
    {
        auto* pad = manager().findComponent (c.id);
        ASSERT_NE (pad, nullptr) << c.id;
        EXPECT_EQ (pad->getText(), c.text);
        // The whole array is compared, so the address must lead to this element and to no other,
        // although both come from one document.
        EXPECT_EQ (manager().findComponentsForInputAddress (c.address), juce::Array<LayoutComponent*> ({ pad })) << c.address;
    }

    // The argument "a+b%2Bc%C0%80" decodes to "a+b+c" and two bytes that are not valid UTF-8; each
    // of the two becomes one replacement character, written here as EF BF BD.
    const auto escaped = juce::String::fromUTF8 ("pad_a+b+c\xEF\xBF\xBD\xEF\xBF\xBD_2");
    EXPECT_NE (manager().findComponent (escaped), nullptr);
    EXPECT_NE (manager().findComponent ("broken"), nullptr) << "a module that does not parse leaves its including element";
    // The message names the module with its arguments still encoded, which tells this inclusion
    // from the others of the same document.
    EXPECT_TRUE (consoleHas ("pad.xml?{{c}}=%3C&{{r}}=0, "));
    EXPECT_EQ (manager().findComponent ("loop1"), nullptr);
    // With {{n}} = 1 the module's own source "loop.xml?{{n}}=2" turns into "loop.xml?1=2". It is
    // refused although its arguments differ from those of the first inclusion: the document is
    // what counts.
    EXPECT_TRUE (consoleHas ("Skin inclusion refused, it would loop: loop.xml?1=2"));

    // The list of ids reads the modules with their arguments as the build does; it names the
    // element whose inclusion was refused, as it names any element without a document to read.
    EXPECT_EQ (manager().getSkinElementIds().joinIntoString ("|"), "before|pad_0_1|pad_1_1|broken|" + escaped + "|loop1|after");
    // Each set of arguments has its own entry, written with the plain "&" that the XML reader
    // makes of "&amp;".
    EXPECT_TRUE (manager().getLayoutFiles().contains ("pad.xml?{{c}}=1&{{r}}=1"));
    folder.deleteRecursively();
}

TEST_F (SkinLoading, BrokenAndEmptyDocumentsFailTheLoad)
{
    // No "." in the folder's name: a source takes such a root for a document.
    const auto folder = test_support::createUniqueTempFolder ("skin");
    SkinSourceFile source (folder.getFullPathName(), -1);

    // The folder is still empty here: a missing root document fails in the same way as the
    // unclosed one written next.
    EXPECT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loadFailed);
    folder.getChildFile ("application.xml").replaceWithText ("<application><body>");
    EXPECT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loadFailed);
    EXPECT_TRUE (consoleHas ("Skin root, "));
    EXPECT_FALSE (manager().isSkinLoaded());

    // The toolkit's parser would loop forever on a processing instruction in an unclosed element.
    folder.getChildFile ("application.xml").replaceWithText ("<application><body><?pi?>text");
    EXPECT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loadFailed);

    // Invalid UTF-8 (an overlong form) reaches the parser replaced, never as raw bytes.
    const char overlong[] = "<application><body><block id='\xC0\x80'/></body></application>";
    // Written as raw bytes, so that the invalid sequence reaches the file unchanged; the array's
    // closing zero is left out. The same source that failed before now loads, as the document is
    // read again each time.
    folder.getChildFile ("application.xml").replaceWithData (overlong, sizeof (overlong) - 1);
    EXPECT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
    folder.deleteRecursively();
}

TEST_F (SkinLoading, PassesAskedForOnOtherThreadsSurviveTheirComponents)
{
    SkinSourceFile source (smallSkinFolder().getFullPathName(), -1);
    ASSERT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
    auto* side = manager().findComponent ("side");
    side->describedStyle.setProperty ("width", "50%");

    std::thread script ([side] { LayoutManager::getInstance().updateLayout (side, false, true, false, 1); });
    // The thread has ended before the message loop runs, so the pass it asked for must wait by
    // itself until it is delivered.
    script.join();
    // Half of the window's 800 is 400, where the skin's own style gave 200.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([side] { return side->getWidth() == 400; }, 30000));

    // The component dies before its pass is delivered: the pass finds nothing to lay out.
    auto* footer = manager().findComponent ("footer");
    std::thread late ([footer] { LayoutManager::getInstance().updateLayout (footer, false, false, false, 2); });
    late.join();
    // Deleted after the request was made and before messages are run, which is the order this test
    // is about. "caseB" goes along with it.
    delete footer;
    EXPECT_EQ (manager().findComponent ("footer"), nullptr);
    EXPECT_EQ (manager().findComponent ("caseB"), nullptr);
    EXPECT_TRUE (test_support::runPostedMessages());
}

} // namespace SkinLoadingTest
