#include "base/vice/TextUtilities.h"
#include "mapping/CommandSink.h"
#include "mapping/graph/SingleGraphPluginFactory.h"
#include "mapping/graph/XmlGraphReader.h"
#include "mapping/graph/XmlGraphWriter.h"
#include "mapping/mapped/Engine.h"
#include "mapping/mapped/GraphTemplates.h"
#include "mapping/ValuePins.h"
#include "mapping/mapped/PluginHolder.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <map>

namespace mapped_plugin_test
{

using lube::Id;

class MappedPluginTest : public ::testing::Test
{
protected:
    mapped::Plugin plugin;
};

TEST_F (MappedPluginTest, ClassNamesMakeFreshWrappedChips)
{
    const auto& names = plugin.getClassNames();
    EXPECT_EQ (names.size(), plugin.getNumClasses());
    EXPECT_EQ (plugin.getNumClasses(), 73) << "the registry's 72 keys and the speed-encoded jog wheel";
    auto sorted = names;
    sorted.sort (false);
    EXPECT_EQ (names, sorted);
    EXPECT_TRUE (names.contains ("JogHandlerSpeed"));
    EXPECT_FALSE (names.contains ("NullaryActionTrigger"));

    EXPECT_EQ (plugin.create ("ActionTrigger")->getClassName(), "NullaryActionTrigger");
    EXPECT_EQ (plugin.create ("NullaryActionTrigger"), nullptr);
    EXPECT_EQ (plugin.create ("JogHandlerSpeed")->getClassName(), "JogHandlerSpeed");
    EXPECT_EQ (plugin.create ("MappingTest")->getClassName(), "MappingTestChip");
    EXPECT_EQ (plugin.create ("MappedTest")->getClassName(), "MappedTestChip");
    EXPECT_EQ (plugin.create ("MappingTestChip"), nullptr);
    const std::map<juce::String, juce::String> classOfKey { { "ActionTrigger", "NullaryActionTrigger" }, { "MappingTest", "MappingTestChip" },
                                                           { "MappedTest", "MappedTestChip" } };

    for (const auto& name : names)
    {
        const auto first = plugin.create (name);
        const auto second = plugin.create (name);
        ASSERT_NE (first, nullptr) << name;
        EXPECT_NE (first->getChip(), second->getChip()) << name;
        EXPECT_EQ (first->getClassName(), classOfKey.count (name) != 0 ? classOfKey.at (name) : name);
    }

    const auto changed = plugin.create ("IntegerFactor");
    ASSERT_TRUE (changed->getChip()->getInput ("factor")->setFromString ("7", false));
    const std::unique_ptr<mapped::Chip> clone (changed->clone());
    juce::String factor;
    clone->getChip()->getInput ("factor")->toString (factor);
    EXPECT_EQ (factor, "1");
}

TEST_F (MappedPluginTest, TheEngineTurnsPortsAndConnectionsIntoPins)
{
    std::unique_ptr<graph_plugin::GraphEngine> engine (plugin.createEngine());
    ASSERT_TRUE (engine->createObject ("LogicInvert", Id (1)));
    ASSERT_TRUE (engine->createObject ("LogicOr", Id (2)));
    ASSERT_TRUE (engine->createObject ("LogicAnd", Id (3)));
    ASSERT_TRUE (engine->createObject ("Metronom", Id (4)));
    EXPECT_FALSE (engine->createObject ("Nothing", Id (5)));
    EXPECT_EQ (engine->getClassName (Id (4)), "Metronom");
    EXPECT_EQ (engine->getClassName (Id (5)), "");

    juce::String text;
    EXPECT_FALSE (engine->setPortValue (Id (1), "output", "on", false));
    EXPECT_TRUE (engine->getPortValue (Id (1), "output", text));
    EXPECT_EQ (text, "off");
    EXPECT_FALSE (engine->getPortValue (Id (1), "nothing", text));

    EXPECT_FALSE (engine->connect (Id (1), "input", Id (2), "input1"));   // sources are outputs
    EXPECT_TRUE (engine->connect (Id (1), "output", Id (2), "input1"));
    EXPECT_TRUE (engine->connect (Id (3), "output", Id (2), "input1"));   // a second source on one input
    EXPECT_FALSE (engine->connect (Id (3), "output", Id (2), "input1"));
    EXPECT_FALSE (engine->connect (Id (4), "Trigger", Id (2), "input2")); // a trigger feeds no logic input

    ASSERT_TRUE (engine->setPortValue (Id (1), "input", "off", true));
    ASSERT_TRUE (engine->getPortValue (Id (2), "output", text));
    EXPECT_EQ (text, "on");
    EXPECT_TRUE (engine->disconnect (Id (1), "output", Id (2), "input1"));
    EXPECT_FALSE (engine->disconnect (Id (1), "output", Id (2), "input1"));

    const auto& ports = engine->getPorts (Id (4));
    juce::StringArray listed;
    for (int i = 0; i < ports.size(); ++i)
        listed.add (ports.get (i)->name + (ports.get (i)->direction == graph_plugin::PortDescriptor::input ? " in" : " out"));

    EXPECT_EQ (listed, juce::StringArray ({ "Repeat Acceleration in", "Repeat Time in", "Start in", "Start Time in", "Stop in",
                                            "Current Repeat Time out", "Repeat Time Out out", "Trigger out" }));
    EXPECT_EQ (ports.get (2)->kind, graph_plugin::PortDescriptor::trigger);

    ASSERT_TRUE (engine->createObject ("MidiEventFilter", Id (6)));
    const auto& filter = engine->getPorts (Id (6));
    EXPECT_EQ (filter.get (0)->name, "Command");
    EXPECT_EQ (filter.get (0)->choices, juce::StringArray ({ "Note", "Note OFF", "Note ON", "CC" }));

    EXPECT_EQ (engine->getCommandName (0), "Save Graph");
    EXPECT_EQ (engine->getCommandName (1), "");
    engine->removeObject (Id (4));
    EXPECT_EQ (engine->getObject (Id (4)), nullptr);
}

TEST_F (MappedPluginTest, TheTestChipsCopyEveryInputToItsOutputOnAnyChange)
{
    std::unique_ptr<graph_plugin::GraphEngine> engine (plugin.createEngine());
    ASSERT_TRUE (engine->createObject ("MappedTest", Id (1)));
    ASSERT_TRUE (engine->createObject ("MappingTest", Id (2)));
    ASSERT_TRUE (engine->connect (Id (1), "doublesOut", Id (2), "doublesIn"));

    juce::String text;
    ASSERT_TRUE (engine->getPortValue (Id (1), "doublesOut", text));
    EXPECT_EQ (text, "[]") << "nothing copied before a change";

    // One change copies all eleven pairs, and the copied list travels on.
    ASSERT_TRUE (engine->setPortValue (Id (1), "logicIn", "on", true));
    const std::map<juce::String, juce::String> copied { { "logicOut", "on" }, { "normalOut", "0" }, { "polarOut", "0" },
                                                        { "spartanOut", "Right on" }, { "doublesOut", "[0.25, 0, 0.55, 0.3]" },
                                                        { "actionOut", "Trigger" }, { "logicActionOut", "SetLogic" },
                                                        { "normalActionOut", "SetNormal" }, { "polarActionOut", "SetPolar" },
                                                        { "realActionOut", "SetReal" } };

    for (const auto& [port, value] : copied)
    {
        ASSERT_TRUE (engine->getPortValue (Id (1), port, text)) << port;
        EXPECT_EQ (text, value) << port;
    }

    ASSERT_TRUE (engine->getPortValue (Id (2), "doublesOut", text));
    EXPECT_EQ (text, "[0.25, 0, 0.55, 0.3]");
    EXPECT_FALSE (engine->setPortValue (Id (1), "spartanIn", "Sparta", true));
    const auto& ports = engine->getPorts (Id (2));
    const auto* spartan = ports.get (4);
    ASSERT_NE (spartan, nullptr);
    EXPECT_EQ (ports.get (0)->name, "doublesIn") << "inputs in name order";
    EXPECT_EQ (spartan->name, "spartanIn");
    EXPECT_EQ (spartan->kind, graph_plugin::PortDescriptor::choice);
    EXPECT_EQ (spartan->choices.size(), 8);
}

TEST (MappedPluginHolderTest, OneKeyOnePlugin)
{
    auto& holder = mapped::PluginHolder::getInstance();
    auto* first = &holder.getPlugin ("/opt/program");
    EXPECT_EQ (&holder.getPlugin ("/opt/program"), first);
    EXPECT_EQ (&mapped::PluginHolder::getInstance(), &holder);
    EXPECT_EQ (holder.getPlugin ("/elsewhere").getName(), "mapped");
    mapped::PluginHolder::deleteInstance();
}

/** Builds a template and records the commands its sink dispatches. */
struct BuiltTemplate
{
    BuiltTemplate (mapped::Plugin& plugin, const juce::String& path)
    {
        graph::SingleGraphPluginFactory factory (&plugin);
        graph::XmlGraphReader reader (factory);
        const auto text = mapped::getGraphTemplate (path);
        built = reader.readText (text);
        model = reader.getModel();

        if (! built)
            return;

        sink = static_cast<control::CommandSink*> (model->findObjectByName ("command")->getEngineObject());
        sink->setCallback (&BuiltTemplate::record, this);
    }

    static void record (const control::ControlCommand& command, void* self)
    {
        static_cast<BuiltTemplate*> (self)->actions.add (command.getAction().toString());
    }

    /** What the key source tells when the combination goes down or up. */
    void key (bool down)
    {
        auto* event = static_cast<mapping::Chip*> (model->findObjectByName ("event")->getEngineObject());
        static_cast<mapping::LogicPin*> (event->getOutput ("output"))->set (down);
    }

    juce::StringArray take() { return std::exchange (actions, {}); }

    bool built = false;
    core::Ref<graph::GraphModel> model;
    control::CommandSink* sink = nullptr;
    juce::StringArray actions;
};

TEST_F (MappedPluginTest, EveryKeyboardTemplateBuildsWholeAndRunsItsKey)
{
    struct Case
    {
        const char* path;
        std::vector<std::pair<const char*, const char*>> settings;   // object.port, value
        juce::StringArray down;
        juce::StringArray up;
    };

    const std::vector<Case> cases {
        { "keyboard\\Trigger Button.xml", {}, { "Trigger" }, {} },
        { "keyboard\\Toggler Button.xml", {}, { "ToggleLogic" }, {} },
        { "keyboard\\Toggler Button.xml", { { "invert.on", "on" } }, {}, { "ToggleLogic" } },
        { "keyboard\\Holder Button.xml", {}, { "SetLogic(true)" }, { "SetLogic(false)" } },
        { "keyboard\\Holder Button.xml", { { "invert.on", "on" } }, { "SetLogic(false)" }, { "SetLogic(true)" } },
        { "keyboard\\Inc.-Dec. Button.xml", { { "action.integer", "-3" } }, { "AddInteger(-3)" }, {} },
        { "keyboard\\Inc. Button.xml", { { "action.normal", "0.25" } }, { "AddNormal(.[0.25])" }, {} },
        { "keyboard\\Dec. Button.xml", { { "action.normal", "0.5" } }, { "SubNormal(.[0.5])" }, {} },
        { "keyboard\\Direct Button.xml", {}, { "SetNormal(.[1])" }, {} },
        { "keyboard\\Direct Integer Button.xml", {}, { "SetInteger(1)" }, {} },
    };

    EXPECT_EQ (mapped::getGraphTemplatePaths().size(), 8);

    for (const auto& c : cases)
    {
        const auto text = mapped::getGraphTemplate (c.path);
        ASSERT_TRUE (vice::isStrictlyValidUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8())) << c.path;
        const auto document = juce::parseXML (text);
        ASSERT_NE (document, nullptr) << c.path;

        BuiltTemplate graph (plugin, c.path);
        ASSERT_TRUE (graph.built) << c.path;
        EXPECT_EQ (graph.model->getNumObjects(), document->getChildByName ("objects")->getNumChildElements()) << c.path;
        EXPECT_EQ (graph.model->getNumFlowConnections(), document->getChildByName ("flow-connections")->getNumChildElements()) << c.path;

        for (const auto& [port, value] : c.settings)
        {
            const auto object = juce::String (port).upToFirstOccurrenceOf (".", false, false);
            ASSERT_TRUE (graph.model->findObjectByName (object)->setPortValue (juce::String (port).fromFirstOccurrenceOf (".", false, false), value, false))
                << c.path << " " << port;
        }

        graph.key (true);
        EXPECT_EQ (graph.take().joinIntoString (" "), c.down.joinIntoString (" ")) << c.path;
        graph.key (false);
        EXPECT_EQ (graph.take().joinIntoString (" "), c.up.joinIntoString (" ")) << c.path;
    }
}

TEST_F (MappedPluginTest, TheTriggerTemplateRepeatsWhileItsKeyIsHeld)
{
    BuiltTemplate graph (plugin, "keyboard\\Trigger Button.xml");
    ASSERT_TRUE (graph.built);
    auto metronom = graph.model->findObjectByName ("metronom");
    ASSERT_TRUE (metronom->setPortValue ("Start Time", "20", false));

    graph.key (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return graph.actions.size() >= 6; }));
    // The template's own pace holds: repeats do not speed up to one a millisecond.
    juce::String interval;
    ASSERT_TRUE (metronom->getPortValue ("Current Repeat Time", interval));
    EXPECT_EQ (interval, "10");
    graph.key (false);
    const auto repeated = graph.take();
    EXPECT_EQ (repeated[0], "Trigger");
    EXPECT_EQ (repeated[5], "Trigger");

    // A repeat time of 0 switches repeating off: the press is sent once, and a marker timer proves
    // the wait was long enough for the start time to pass.
    ASSERT_TRUE (metronom->setPortValue ("Repeat Time", "0", false));
    graph.key (true);
    bool markerFired = false;
    juce::Timer::callAfterDelay (60, [&] { markerFired = true; });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return markerFired; }));
    graph.key (false);
    EXPECT_EQ (graph.take(), juce::StringArray ({ "Trigger" }));
}

TEST_F (MappedPluginTest, ATemplateReadBuiltAndRunIsWrittenBackIdentical)
{
    graph::SingleGraphPluginFactory factory (&plugin);
    const auto rewrite = [&factory] (const juce::String& text) {
        graph::XmlGraphReader reader (factory);
        EXPECT_TRUE (reader.readText (text));
        return graph::XmlGraphWriter::createText (*reader.getModel());
    };

    for (const auto& path : mapped::getGraphTemplatePaths())
    {
        BuiltTemplate graph (plugin, path);
        ASSERT_TRUE (graph.built) << path;

        // As built: the template's plugin, objects, port values and connections, layout aside.
        const auto original = juce::parseXML (mapped::getGraphTemplate (path));
        const auto built = graph::XmlGraphWriter::createXml (*graph.model);
        EXPECT_EQ (built->getStringAttribute ("plugin"), original->getStringAttribute ("plugin"));
        EXPECT_TRUE (built->getChildByName ("flow-connections")->isEquivalentTo (original->getChildByName ("flow-connections"), false)) << path;

        for (auto* object : original->getChildByName ("objects")->getChildIterator())
        {
            auto* written = built->getChildByName ("objects")->getChildByAttribute ("name", object->getStringAttribute ("name"));
            ASSERT_NE (written, nullptr) << path;

            for (auto* port : object->getChildIterator())
            {
                auto* value = written->getChildByAttribute ("name", port->getStringAttribute ("name"));
                const auto expected = port->getStringAttribute ("value");
                // Ports of event and command pins have no text: only their empty value is left out.
                EXPECT_TRUE (value != nullptr ? value->getStringAttribute ("value") == expected : expected.isEmpty())
                    << path << " " << port->getStringAttribute ("name");
            }
        }

        // Run, then write: what is written reads back into a graph that writes the same text.
        if (auto metronom = graph.model->findObjectByName ("metronom"))
            metronom->setPortValue ("Repeat Time", "0", false);

        graph.key (true);
        graph.key (false);
        const auto afterRun = graph::XmlGraphWriter::createText (*graph.model);
        EXPECT_EQ (rewrite (afterRun), afterRun) << path;
    }
}

} // namespace mapped_plugin_test
