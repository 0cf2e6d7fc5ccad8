/*
 * Runs GraphModel on the fake engine and compares two records: what the model tells its listeners
 * and what it asks of the engine. The fixture's helpers build objects and connections with fixed
 * ids, so the expected log lines can be written out in full. The tests cover names and ids, the
 * order of removal, replaced inputs, the numbering of children and port access. The last one
 * leaves the fixture aside and follows an engine from the plugin to the model and back.
 */
#include "mapping/graph/GraphModel.h"
#include "mapping/graph/SingleGraphPluginFactory.h"
#include "tests/mapping/FakeGraphEngine.h"

#include <gtest/gtest.h>

#include <limits>

namespace graph_model_test
{

using graph::GraphFlowConnectionModel;
using graph::GraphHierarchicalConnectionModel;
using graph::GraphModel;
using graph::GraphObjectModel;
using lube::Id;
using mapping_test::FakeGraphEngine;
using mapping_test::FakeGraphPlugin;

/** Writes what the graph and its objects tell, in order. */
struct Log : graph::GraphModelListener, graph::GraphObjectModelListener
{
    void objectAdded (GraphModel*, GraphObjectModel* o) override   { add ("added", o->getId()); }
    void objectRenamed (GraphModel*, GraphObjectModel* o) override { add ("renamed", o->getId()); }
    void objectRemoved (GraphModel*, GraphObjectModel* o) override { add ("removed", o->getId()); }
    void connectionAdded (GraphModel*, graph::GraphConnectionModel* c) override   { add ("graph +", c->getId()); }
    void connectionRemoved (GraphModel*, graph::GraphConnectionModel* c) override { add ("graph -", c->getId()); }
    void nameChanged (GraphObjectModel* o) override { add ("name", o->getId()); }
    // The object's own id goes into the line, so a connection reported by an object can be told
    // from the same one reported by the graph.
    void connectionAdded (GraphObjectModel* o, graph::GraphConnectionModel* c) override   { add ("object " + juce::String (o->getId().getValue()) + " +", c->getId()); }
    void connectionRemoved (GraphObjectModel* o, graph::GraphConnectionModel* c) override { add ("object " + juce::String (o->getId().getValue()) + " -", c->getId()); }

    void add (const juce::String& what, Id id) { lines.add (what + " " + juce::String (id.getValue())); }
    // Returns the lines so far and leaves the log empty, so the next check sees only what happened
    // after this call.
    juce::StringArray take() { return std::exchange (lines, {}); }

    juce::StringArray lines;
};

class GraphModelTest : public ::testing::Test
{
protected:
    GraphModelTest() { model->addListener (&log); }
    // The log is declared after the model and is destroyed before it, so it has to be taken off
    // here.
    ~GraphModelTest() override { model->removeListener (&log); }

    // Adds an object and returns it even when the model refused it. A refusal counts as a test
    // failure only for class "Box", which lets a test pass an unknown class on purpose.
    core::Ref<GraphObjectModel> box (std::uint64_t id, const juce::String& name = {}, const juce::String& className = "Box")
    {
        core::Ref<GraphObjectModel> object (new GraphObjectModel (engine, className, name, Id (id)));
        EXPECT_TRUE (model->addObject (object) || className != "Box");
        return object;
    }

    core::Ref<GraphFlowConnectionModel> flow (std::uint64_t id, std::uint64_t from, std::uint64_t to)
    {
        return new GraphFlowConnectionModel (Id (id), Id (from), "out", Id (to), "in");
    }

    core::Ref<GraphHierarchicalConnectionModel> child (std::uint64_t id, std::uint64_t parent, std::uint64_t childId, int order)
    {
        return new GraphHierarchicalConnectionModel (Id (id), Id (parent), Id (childId), order);
    }

    // Packs child id and order into one number, id times 10 plus order: 31 is child 3 at order 1.
    // This stays readable for orders below 10.
    std::vector<int> ordersOf (std::uint64_t parent)
    {
        std::vector<int> orders;

        for (auto* c : model->getChildConnections (Id (parent)))
            orders.push_back ((int) c->getChildId().getValue() * 10 + c->getOrder());

        return orders;
    }

    FakeGraphPlugin plugin;
    // A plain pointer for setting switches and reading the log. The model hands the engine back to
    // the plugin when it ends, so plugin must stay declared before model.
    FakeGraphEngine* engine = static_cast<FakeGraphEngine*> (plugin.createEngine());
    core::Ref<GraphModel> model { new GraphModel (engine) };
    Log log;
};

TEST_F (GraphModelTest, ObjectsKeepTheirNamesIdsAndInsertionOrder)
{
    const auto first = box (1, "gate");
    const auto second = box (2, "gate");
    const auto third = box (3, "metronom");
    // Adding accepts a second "gate", and the lookup returns the one added first. Renaming is
    // stricter: a name in use is refused below.
    EXPECT_EQ (model->findObjectByName ("gate"), first);
    EXPECT_EQ (model->getObject (2), third);
    EXPECT_EQ (model->getObject (3), nullptr);
    log.take();

    third->addListener (&log);
    model->renameObject (Id (3), "gate");        // taken
    model->renameObject (Id (3), "metronom");    // unchanged
    EXPECT_TRUE (log.take().isEmpty());
    model->renameObject (Id (3), "timer");
    // The object's listener hears of the new name before the graph's listener does.
    EXPECT_EQ (log.take(), juce::StringArray ({ "name 3", "renamed 3" }));
    EXPECT_EQ (model->findObjectByName ("timer"), third);
    third->removeListener (&log);

    // The engine refuses the class, so the model keeps three objects and tells nobody.
    const auto refused = box (4, "x", "Unknown");
    EXPECT_EQ (model->getNumObjects(), 3);
    EXPECT_TRUE (log.take().isEmpty());

    box (0, "nobody");
    EXPECT_EQ (model->findObjectById (Id (0)), nullptr);
    // The next id is one above the highest in use, 3 + 1. The object added with id 0 does not
    // affect it.
    EXPECT_EQ (model->nextObjectId(), Id (4));

    box (std::numeric_limits<std::uint64_t>::max(), "last");   // a document's -1
    // One above the largest 64-bit value wraps round to 0.
    EXPECT_EQ (model->nextObjectId(), Id (0));
}

TEST_F (GraphModelTest, RemovingAnObjectRemovesItsConnectionsFirst)
{
    engine->hierarchy = true;
    const auto source = box (1);
    box (2);
    box (3);
    box (4);
    source->addListener (&log);
    ASSERT_TRUE (model->addFlowConnection (flow (10, 1, 2)));
    ASSERT_TRUE (model->addFlowConnection (flow (11, 1, 3)));
    ASSERT_TRUE (model->addFlowConnection (flow (12, 3, 4)));
    ASSERT_TRUE (model->addChildConnection (child (13, 1, 4, 0)));
    // The fake engine refuses "level" as a source port, so id 14 stays free and is offered as the
    // next one.
    EXPECT_FALSE (model->addFlowConnection (new GraphFlowConnectionModel (Id (14), Id (1), "level", Id (2), "in")));
    EXPECT_EQ (model->nextConnectionId(), Id (14));
    log.take();
    engine->log.clear();

    model->removeObject (source);
    // Flow connections go first, then the child connection, and the object last. For each
    // connection the graph's listener is told before the object's.
    EXPECT_EQ (log.take(), juce::StringArray ({ "graph - 10", "object 1 - 10", "graph - 11", "object 1 - 11",
                                                "graph - 13", "object 1 - 13", "removed 1" }));
    // The child connection leaves no line here because the fake engine does not log removeChild.
    EXPECT_EQ (engine->log, juce::StringArray ({ "disconnect 1 2", "disconnect 1 3", "remove 1" }));
    // Connection 12 from 3 to 4 does not touch the removed object and stays.
    EXPECT_EQ (model->getNumFlowConnections(), 1);
    EXPECT_EQ (model->getNumChildConnections(), 0);
    EXPECT_EQ (model->findObjectById (Id (1)), nullptr);
    source->removeListener (&log);
}

TEST_F (GraphModelTest, AnEngineThatReplacesInputsDropsTheEarlierFeed)
{
    box (1);
    box (2);
    box (3);
    ASSERT_TRUE (model->addFlowConnection (flow (1, 1, 3)));
    ASSERT_TRUE (model->addFlowConnection (flow (2, 2, 3)));   // several sources on one input
    EXPECT_EQ (model->getFlowConnectionsTo (Id (3)).size(), 2u);

    engine->replaces = true;
    ASSERT_TRUE (model->addFlowConnection (flow (3, 2, 3)));
    // The input was fed by connections 1 and 2. Adding 3 drops only the first of them, so 2 and 3
    // remain and the lookup returns 2.
    EXPECT_EQ (model->findFlowConnectionTo (Id (3), "in")->getId(), Id (2));   // the first feed went
    EXPECT_EQ (model->getNumFlowConnections(), 2);
    // Each call removes one connection to the port, so two calls empty it.
    model->removeFlowConnectionTo (Id (3), "in");
    model->removeFlowConnectionTo (Id (3), "in");
    model->removeFlowConnectionTo (Id (3), "in");   // nothing left: no change
    EXPECT_EQ (model->getNumFlowConnections(), 0);
}

TEST_F (GraphModelTest, ChildOrdersStayDense)
{
    engine->hierarchy = true;
    engine->severalParents = true;

    for (std::uint64_t id = 1; id <= 6; ++id)
        box (id);

    // Three children each added first: the last added leads.
    for (std::uint64_t c = 2; c <= 4; ++c)
        ASSERT_TRUE (model->addChildConnection (child (c, 1, c, 0)));

    // Each child was inserted at order 0 and pushed the earlier ones back: child 4 is at 0, child
    // 3 at 1 and child 2 at 2. The engine's list must show the same sequence.
    EXPECT_EQ (ordersOf (1), (std::vector<int> { 40, 31, 22 }));
    EXPECT_EQ (engine->childrenOf (Id (1)), (std::vector<std::uint64_t> { 4, 3, 2 }));

    model->removeChildConnectionAt (Id (1), 1);
    // Child 3 left order 1, so child 2 moved from 2 to 1 and no gap remains.
    EXPECT_EQ (ordersOf (1), (std::vector<int> { 40, 21 }));

    ASSERT_TRUE (model->addChildConnection (child (5, 1, 5, 0)));
    EXPECT_EQ (ordersOf (1), (std::vector<int> { 50, 41, 22 }));
    EXPECT_EQ (model->findParentConnection (Id (5), 0)->getParentId(), Id (1));

    engine->severalParents = false;
    EXPECT_FALSE (model->addChildConnection (child (6, 6, 5, 0)));   // 5 has a parent already
    // Object 1 now has the children 5, 4 and 2, so a limit of three leaves no room.
    engine->maxChildren = 3;
    EXPECT_FALSE (model->addChildConnection (child (7, 1, 6, 0)));   // 1 is full
    engine->maxChildren = -1;
    // Id 7 can be used again because the refused connection was never added. Order 3 is one past
    // the last child, so this appends.
    EXPECT_TRUE (model->addChildConnection (child (7, 1, 6, 3)));
    EXPECT_EQ (model->getChildConnections (Id (1)).back()->getChildId(), Id (6));
}

TEST_F (GraphModelTest, AnEngineWithoutHierarchyRefusesEveryChild)
{
    box (1);
    box (2);
    EXPECT_FALSE (model->addChildConnection (child (1, 1, 2, 0)));
    EXPECT_FALSE (model->findObjectById (Id (1))->canHaveChildren());
    // The engine gives no maximum without hierarchy, and the model then answers -1.
    EXPECT_EQ (model->findObjectById (Id (1))->getMaxChildren(), -1);
    EXPECT_EQ (engine->getCommandName (0), "");
    EXPECT_EQ (engine->getNumCommands(), 0);
    EXPECT_TRUE (log.take().contains ("added 2"));
}

TEST_F (GraphModelTest, PortsAndValuesGoToTheEngine)
{
    const auto object = box (1);
    box (2);
    juce::String text ("untouched");
    EXPECT_TRUE (object->setPortValue ("level", "42", false));
    // The fake engine takes digits only; the refused text leaves 42 in place.
    EXPECT_FALSE (object->setPortValue ("level", "loud", false));
    EXPECT_TRUE (object->getPortValue ("level", text));
    EXPECT_EQ (text, "42");
    text = "untouched";
    EXPECT_FALSE (object->getPortValue ("missing", text));
    EXPECT_EQ (text, "untouched");

    // Bound by reference on purpose: the later call for object 2 refills the same list, and that
    // shows through first.
    const auto& first = engine->getPorts (Id (1));
    EXPECT_EQ (first.get (0)->name, "level1");
    engine->getPorts (Id (2));
    EXPECT_EQ (first.size(), 1);
    EXPECT_EQ (first.get (0)->name, "level2");   // one list, refilled

    graph_plugin::PortDescriptorList list;
    const auto choice = list.addChoicePort ("Command", graph_plugin::PortDescriptor::input);
    EXPECT_EQ (list.addChoice (choice, "Note"), 0);
    EXPECT_EQ (list.addChoice (choice, "CC"), 1);
    // The first argument is a port index. Only port 0 exists, so 7 gives -1 and no choice is
    // added.
    EXPECT_EQ (list.addChoice (7, "CC"), -1);
    EXPECT_EQ (list.get (choice)->choices, juce::StringArray ({ "Note", "CC" }));
    EXPECT_EQ (list.get (1), nullptr);
}

TEST (GraphPluginTest, TheModelHandsItsEngineBackAndTheFactoryAnswersWithItsPlugin)
{
    FakeGraphPlugin plugin;
    graph::SingleGraphPluginFactory factory (&plugin);
    EXPECT_EQ (factory.getPlugin ("anything"), &plugin);
    EXPECT_EQ (plugin.getClassNames(), juce::StringArray ({ "Box" }));
    EXPECT_EQ (plugin.getClassNames().size(), 1);   // refilled, not appended

    {
        // The inner scope ends the only reference to the model, whose destruction gives the engine
        // back; the count of one after the block proves it.
        core::Ref<GraphModel> model (new GraphModel (plugin.createEngine()));
        EXPECT_EQ (model->getName(), "Untitled");
        EXPECT_EQ (model->getPlugin(), &plugin);
        EXPECT_EQ (model->getEngine()->getPluginName(), "fake");
    }

    EXPECT_EQ (plugin.destroyed, 1);

    auto* engine = static_cast<FakeGraphEngine*> (plugin.createEngine());
    // insertChild refuses everything without this switch. The ids need no objects behind them, as
    // the fake engine does not check them.
    engine->hierarchy = true;

    for (std::uint64_t c = 2; c <= 4; ++c)
        ASSERT_TRUE (engine->appendChild (Id (1), Id (c)));

    int order = 99;
    // The assignment yields order itself, so it can bind to the int reference. The call starts
    // from 3, the position after the three appended children.
    ASSERT_TRUE (engine->insertChild (Id (1), Id (5), order = 3));
    EXPECT_EQ (engine->childrenOf (Id (1)), (std::vector<std::uint64_t> { 2, 3, 4, 5 }));
    engine->removeAllChildren (Id (1));
    EXPECT_EQ (engine->getNumChildren (Id (1)), 0);
    plugin.destroyEngine (engine);
    // Null is not counted: the total of two is the model's engine and the one made here.
    plugin.destroyEngine (nullptr);
    EXPECT_EQ (plugin.destroyed, 2);
}

} // namespace graph_model_test
