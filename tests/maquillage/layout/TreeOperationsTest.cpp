/*
 * Loads a small skin from a temporary folder into the LayoutManager singleton and then changes the
 * component tree by id: classes, children, moves, switch cases, commands, template values and
 * control addresses. The fixture builds this anew for each test and deletes the manager
 * afterwards, so no test sees the tree of another. The test body acts as the message thread; where
 * a second thread calls the manager, the body has to run the message loop or the posted messages
 * before it checks the result. Widgets that record their calls show what reached them.
 */
#include "control/AliasTranslator.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/layout/LayoutManager.h"
#include "tests/maquillage/layout/FixedRequest.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace maquillage;

namespace TreeOperationsTest
{

/** A widget that keeps the commands and styles it was given. */
class CommandWidget : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    // This name ties the class to the commands element of the skin, from which the panel gets its
    // widget.
    juce::String getTagName() const override { return "commands"; }
    // Kept as method:argument, so an empty argument leaves a trailing colon, as in "late:".
    void invokeMethod (const juce::String& method, const juce::String& argument) override { commands.add (method + ":" + argument); }
    void applyStyle (const LayoutComponentStyle&, SkinSource*, bool) override { ++stylesApplied; }

    juce::StringArray commands;
    int stylesApplied = 0;
};

/** A plain child that tells when it dies. */
struct WatchedChild : juce::Component
{
    // The flag is held by reference and written in the destructor, so it has to outlive the child.
    // Tests create the child with new and leave its deletion to the tree.
    explicit WatchedChild (bool& flag) : deleted (flag) {}
    ~WatchedChild() override { deleted = true; }
    bool& deleted;
};

using fixed_request::FixedRequest;

/** Two named controls; any other name stands for nothing. */
struct Aliases : control::AliasTranslator
{
    bool findAddress (const juce::String& alias, control::ControlAddress& address) override
    {
        if (alias != "app(Play)" && alias != "app(Stop)")
            return false;

        // The index appears in the text form of the address: app(Play) becomes @app[0x1003] and
        // app(Stop) becomes @app[0x1004].
        address = control::ControlAddress (control::ApplicationIndex (alias == "app(Play)" ? 0x1003u : 0x1004u));
        return true;
    }

    juce::String getAlias (const control::ControlAddress&) override { return {}; }
    void addControllable (control::Controllable&) override {}
    void addAlias (const juce::String&, const control::ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (control::ControlAddress&) override {}
};

// In a window of 800 by 600, half is 400 wide and each row is 50 high. Both cases of the switch
// "view" contain an element with the id video, while there is only one such widget, so it has to
// change places with the case shown.
const char* const skinText = R"(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      <row width="100%" height="50" yPositionning="top"/>
      <half width="50%" height="20"/>
      <visible visible="true"/>
      <invisible visible="false"/>
      <wide width="300"/>
      <list width="100%" height="400"/>
      <stage width="100%" height="100"/>
      <fill width="100%" height="100%"/>
      <small width="10" height="10"/>
    </style>
  </head>
  <body>
    <block id="list" class="list">
      <block id="first" class="row"/>
      <block id="second" class="row"/>
    </block>
    <commands id="panel" class="half visible"/>
    <block id="stage" class="stage">
      <block id="caseA" switchId="view" switchCaseId="a" class="fill">
        <block id="video" class="small"/>
      </block>
      <block id="caseB" switchId="view" switchCaseId="b" class="fill">
        <block id="title" class="small"/>
        <block id="video" class="small"/>
      </block>
    </block>
  </body>
</application>
)";

class TreeOperations : public ::testing::Test
{
protected:
    // The order matters: the skin file, the window, the plugin for the commands element and the
    // external video widget all have to be there before loadApplication builds the elements that
    // need them.
    TreeOperations()
    {
        DeveloperConsole::getInstance().clear();
        folder.getChildFile ("application.xml").replaceWithText (skinText);
        window.setSize (800, 600);
        manager().initialise (&window);
        manager().getComponentFactory().addPlugin (std::make_unique<ComponentPluginImplementation<CommandWidget>>());
        manager().registerExternalComponent (&video, "video");
        // EXPECT and not ASSERT, since a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
    }

    // The manager goes first, while the window, the video widget and the source it was given are
    // still alive: members are destroyed only after this body. A test that deleted the instance
    // itself passes here a second time.
    ~TreeOperations() override
    {
        LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }
    static LayoutComponent* find (const juce::String& id) { return manager().findComponent (id); }

    // Gives the classes in the order in which they are applied to the component. The id has to
    // exist, as the result of find is not checked.
    static juce::StringArray classesOf (const juce::String& id)
    {
        juce::StringArray names;

        for (const auto& entry : find (id)->describedStyle.classes)
            names.add (entry.getText());

        return names;
    }

    static CommandWidget* panelWidget() { return dynamic_cast<CommandWidget*> (find ("panel")->getHostedComponent()); }

    // Lists the layout children in order and skips those that are not LayoutComponents, so indexes
    // in the result need not match those of getLayoutChild.
    static juce::StringArray layoutChildIds (const juce::String& id)
    {
        juce::StringArray ids;
        auto* parent = find (id);

        for (int i = 0; i < parent->getNumLayoutChildren(); ++i)
            if (auto* child = dynamic_cast<LayoutComponent*> (parent->getLayoutChild (i)))
                ids.add (child->getComponentID());

        return ids;
    }

    // Declared before source, which is initialised with its path; members are initialised in the
    // order of their declaration.
    juce::File folder = test_support::createUniqueTempFolder ("tree-operations-");
    SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component window;
    // Owned by the fixture and only lent to the manager, which must not delete it.
    juce::Component video;
};

TEST_F (TreeOperations, ClassesAreAddedOnceRemovedAndSwapped)
{
    auto* widget = panelWidget();
    // Loading has already applied styles, so the test counts from here.
    const auto styled = widget->stylesApplied;

    // The class half is already present and keeps its place, while wide goes to the end. Two names
    // in one call cause one restyling, not two.
    manager().addClass ("panel", "wide half", true, false);
    EXPECT_EQ (classesOf ("panel"), juce::StringArray ({ "half", "visible", "wide" }));
    EXPECT_EQ (widget->stylesApplied, styled + 1) << "a class already there is still resolved and applied again";
    // The later class wins: wide sets 300 over the 400 that come from half.
    EXPECT_EQ (find ("panel")->getWidth(), 300);
    EXPECT_TRUE (manager().hasClass ("panel", "wide"));

    manager().modifyClasses ("panel", "visible", "invisible", true, false);
    EXPECT_EQ (classesOf ("panel"), juce::StringArray ({ "half", "wide", "invisible" }));
    EXPECT_FALSE (find ("panel")->isVisible());

    // Without wide the width falls back to 50% of 800. The class visible was swapped out above, so
    // the panel is shown again by default and not by a class.
    manager().removeClass ("panel", "wide invisible", true, false);
    EXPECT_EQ (find ("panel")->getWidth(), 400);
    EXPECT_TRUE (find ("panel")->isVisible());
    EXPECT_FALSE (manager().hasClass ("panel", "wide"));
    EXPECT_FALSE (manager().hasClass ("nowhere", "half"));

    // Unknown ids change nothing and do not fail.
    manager().addClass ("nowhere", "wide", true, true);
    manager().removeClass ("", "wide", true, true);
}

TEST_F (TreeOperations, AnEditedClassRestylesItsComponents)
{
    manager().editStyleClass ("row", "height", "70");
    // Both rows grow to 70, so the second moves down from 50 to 70.
    EXPECT_EQ (find ("second")->getBounds(), juce::Rectangle<int> (0, 70, 800, 70));

    manager().editStyleClass ("missing", "height", "70");
    EXPECT_EQ (manager().getStyleClasses().count (juce::String ("missing").hashCode64()), 0u);
}

TEST_F (TreeOperations, XmlIsBuiltAfterBeforeAndBesideComponents)
{
    // Several elements side by side are accepted without a common root. The rows are stacked by
    // 50, which puts b below three others at 150.
    manager().appendChild ("list", R"(<block id="a" class="row"/><block id="b" class="row"/>)");
    EXPECT_EQ (layoutChildIds ("list"), juce::StringArray ({ "first", "second", "a", "b" }));
    EXPECT_EQ (find ("b")->getY(), 150);

    manager().insertBefore ("first", R"(<block id="zero"/>)");
    manager().insertAfter ("second", R"(<block id="between"/>)");
    EXPECT_EQ (layoutChildIds ("list"), juce::StringArray ({ "zero", "first", "second", "between", "a", "b" }));

    // Texts that do not parse as elements, hostile or not, are ignored.
    for (const char* xml : { "<block", "</list><block id='x'>", "<?xml-stylesheet x?><block id='x'/>", "<block id='x'/><" })
        manager().appendChild ("list", xml);

    EXPECT_EQ (find ("x"), nullptr);
    EXPECT_EQ (layoutChildIds ("list").size(), 6);
}

TEST_F (TreeOperations, RemovingDeletesOnceAndKeepsTheWidgetAndTheRoot)
{
    bool plainDeleted = false;
    // Added as an ordinary child component and not built from XML, to show that removeAllChildren
    // deletes such children too.
    find ("list")->addAndMakeVisible (new WatchedChild (plainDeleted));
    auto* listWidget = find ("list")->getHostedComponent();

    manager().removeChild ("first", 0);
    EXPECT_EQ (find ("first"), nullptr);
    manager().removeChild ("first", 0);

    manager().removeAllChildren ("list", 100);
    EXPECT_TRUE (plainDeleted);
    EXPECT_EQ (find ("second"), nullptr);
    EXPECT_EQ (find ("list")->getHostedComponent(), listWidget) << "the widget of the element is not its child";
    // The one child left is the hosted widget.
    EXPECT_EQ (find ("list")->getNumChildComponents(), 1);

    manager().removeChild ("body", 0);
    EXPECT_NE (manager().getRootComponent(), nullptr);
    EXPECT_EQ (find ("body"), manager().getRootComponent());
}

TEST_F (TreeOperations, ComponentsMoveBetweenParentsButNotBelowThemselves)
{
    // The third argument names the sibling to go behind, the fourth the one to go in front of.
    manager().moveComponent ("panel", "list", "", "first");
    EXPECT_EQ (layoutChildIds ("list"), juce::StringArray ({ "panel", "first", "second" }));

    manager().moveComponent ("panel", "list", "second", "");
    EXPECT_EQ (layoutChildIds ("list"), juce::StringArray ({ "first", "second", "panel" }));

    // The panel is now a child of the list, so this move would close a circle. Moving the list
    // into itself or the root below the list is refused in the same way, and the parents stay as
    // they were.
    manager().moveComponent ("list", "panel", "", "");
    manager().moveComponent ("list", "list", "", "");
    manager().moveComponent ("body", "list", "", "");
    EXPECT_EQ (find ("list")->getParentComponent(), manager().getRootComponent());
    EXPECT_EQ (find ("panel")->getParentComponent(), find ("list"));
}

TEST_F (TreeOperations, ASwitchHandsTheSharedWidgetToTheShownCase)
{
    auto* caseA = find ("caseA");
    auto* caseB = find ("caseB");
    ASSERT_EQ (manager().getSwitchCase ("view"), "a");
    // The direct parent of the widget is the placeholder built for the video element; the case is
    // one level further up.
    ASSERT_EQ (video.getParentComponent()->getParentComponent(), caseA);

    // The second round asks for the case that is already shown, which must neither take the widget
    // away nor register title once more.
    for (int round = 0; round < 2; ++round)
    {
        manager().switchCase ("view", "b");
        EXPECT_EQ (manager().getSwitchCase ("view"), "b");
        EXPECT_EQ (video.getParentComponent()->getParentComponent(), caseB);
        EXPECT_FALSE (caseA->isVisible());
        EXPECT_TRUE (caseB->isVisible());
        EXPECT_EQ (manager().findComponents ("title").size(), 1) << "registered afresh, not twice";
    }

    // An unknown case or an unknown switch leaves the shown case alone.
    manager().switchCase ("view", "missing");
    manager().switchCase ("other", "a");
    EXPECT_EQ (manager().getSwitchCase ("view"), "b");

    // The application's widget outlives the placeholder that was handed it.
    LayoutManager::deleteInstance();
    EXPECT_EQ (video.getParentComponent(), nullptr);
}

TEST_F (TreeOperations, CommandsFromOtherThreadsRunOnTheMessageThreadOrReportTheirTimeOut)
{
    auto* widget = panelWidget();
    EXPECT_TRUE (manager().invokeMethod ("panel", "open", "1", false));
    EXPECT_FALSE (manager().invokeMethod ("nowhere", "open", "1", false));

    // The message thread does not run while the caller waits: the call times out and says so.
    std::atomic<int> answer { -1 };
    std::thread blocked ([&answer] { answer = manager().invokeMethod ("panel", "late", "", false) ? 1 : 0; });
    blocked.join();
    EXPECT_EQ (answer.load(), 0);
    // The timeout does not withdraw the command: it stays posted and runs now, so a caller that
    // got false may still see it carried out later.
    EXPECT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (widget->commands, juce::StringArray ({ "open:1", "late:" }));

    answer = -1;
    std::thread waiting ([&answer] { answer = manager().invokeMethod ("panel", "sync", "2", false) ? 1 : 0; });
    // The loop has to run before the join; joining first would block the message thread and lead
    // to the same timeout as above.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&answer] { return answer.load() == 1; }, 30000));
    waiting.join();
    EXPECT_EQ (answer.load(), 1);
    EXPECT_EQ (widget->commands.size(), 3);
}

TEST_F (TreeOperations, OperationsFromAScriptThreadNameComponentsThatMayDie)
{
    std::atomic<bool> done { false };
    std::thread script ([&done]
    {
        for (int i = 0; i < 200; ++i)
        {
            auto& m = manager();
            m.addClass ("first", "wide", true, true);
            m.setTemplateArgument ("second", "i", juce::String (i));
            m.setComponentsVisibility ("second", i % 2 == 0, false);
            m.appendChild ("list", "<block id='late" + juce::String (i % 4) + "'/>");
            // Removes the block appended two rounds earlier: round 2 removes late0 from round 0.
            // In the first two rounds the name does not exist yet, which must do no harm.
            m.removeChild ("late" + juce::String ((i + 2) % 4), 0);
            m.removeAllChildren ("first", 0);
            std::this_thread::yield();
        }

        done = true;
    });

    // Meanwhile the message thread deletes the very components the script names, and builds them anew.
    while (! done)
    {
        // The message loop keeps running while the script works, so its operations are carried out
        // in between the deletions below.
        test_support::runMessageLoopFor (5);
        manager().removeChild ("first", 0);
        manager().removeChild ("second", 0);
        manager().appendChild ("list", R"(<block id="first" class="row"/><block id="second" class="row"/>)");
    }

    script.join();
    // Runs what the script posted last. The script empties first but does not remove it, so the
    // one appended in the last pass must still be there.
    EXPECT_TRUE (test_support::runPostedMessages());
    EXPECT_NE (find ("first"), nullptr);
}

TEST_F (TreeOperations, RequestsAnswerByTheFirstOfTheirName)
{
    FixedRequest yes ("ask", true), no ("ask", false), other ("other", false);

    for (auto* request : { &yes, &no, &other })
        manager().registerRequest (request);

    // Two requests share the name ask, and the one registered first gives the answer. The quotes
    // and brackets in the argument have to arrive unchanged.
    EXPECT_TRUE (manager().getAnswerFromRequest ("ask", "x'); y('"));
    EXPECT_EQ (yes.lastArgument, "x'); y('");
    EXPECT_FALSE (manager().getAnswerFromRequest ("unknown", ""));

    manager().unregisterRequest ("ask");
    EXPECT_FALSE (manager().getAnswerFromRequest ("ask", ""));
}

TEST_F (TreeOperations, TemplateValuesFromScriptsStayValues)
{
    // The raw string needs a delimiter of its own, because the onClick value contains a bracket
    // followed by a quote, which would end a plain one.
    manager().appendChild ("list", R"xml(<block id="row{{i}}" onClick="select('{{i}}')"/>)xml");
    auto* row = find ("row{{i}}");
    EXPECT_EQ (row, nullptr) << "unresolved ids are not indexed";

    // The row cannot be found by its id, so it is taken as the last layout child, where
    // appendChild has just put it. The name and the registration below make it reachable as
    // target.
    row = dynamic_cast<LayoutComponent*> (find ("list")->getLayoutChild (find ("list")->getNumLayoutChildren() - 1));
    ASSERT_NE (row, nullptr);
    row->setName ("target");
    manager().registerComponent (row);

    const juce::String hostile = "1'); evil(); ('";
    std::thread script ([&hostile] { EXPECT_TRUE (manager().setTemplateArgument ("target", "i", hostile)); });
    script.join();
    EXPECT_TRUE (test_support::runPostedMessages());

    // The handler keeps its placeholder and the value is stored beside it, so quotes in the value
    // do not become part of the script text.
    EXPECT_EQ (row->onClick.getText(), "select('{{i}}')");
    EXPECT_EQ (row->getTemplateArguments()["i"], hostile);
}

TEST_F (TreeOperations, AliasAddressesMoveToTheAddressesTheyStandFor)
{
    Aliases aliases;
    manager().appendChild ("list", R"x(<block id="pad" controlAddress="app(Play);app(Gone)" onMouseDragControlAddressOut="app(Play);app(Stop)"/>)x");
    // Without a translator the alias is not an address yet, so nothing is listed under it.
    EXPECT_TRUE (manager().findComponentsForInputAddress ("@app[0x1003]").isEmpty());

    // Setting the translator also resolves the aliases of components that already exist, both in
    // the list of input addresses and in the outgoing ones joined by semicolons.
    manager().setAliasTranslator (&aliases);
    auto* pad = find ("pad");
    EXPECT_EQ (manager().findComponentsForInputAddress ("@app[0x1003]"), juce::Array<LayoutComponent*> ({ pad }));
    EXPECT_EQ (pad->controlAddresses, juce::StringArray ({ "@app[0x1003]", "app(Gone)" })) << "what stands for nothing stays";
    EXPECT_EQ (pad->mouseDragAddressOut, "@app[0x1003];@app[0x1004]");

    // Once more changes nothing and lists nothing twice.
    manager().refreshControlAddresses();
    EXPECT_EQ (manager().findComponentsForInputAddress ("@app[0x1003]").size(), 1);
    // The translator is a local object and the manager lives on until the fixture is destroyed, so
    // the pointer has to be withdrawn here.
    manager().setAliasTranslator (nullptr);
}

} // namespace TreeOperationsTest
