/*
 * Feeds XML text and files to XmlGraphReader and checks the model that comes out, with a fake
 * plugin and engine behind the reader. The fixture chains plugin, factory and reader, so a test
 * sets flags on the plugin first, then reads, then looks at the model and, for the order of calls,
 * at the engine's log. Bad items inside a document are expected to vanish one by one, while
 * malformed text fails the whole read and leaves the earlier model in place. The model is null
 * until a read has succeeded, so the helpers need a successful read first.
 */
#include "mapping/graph/SingleGraphPluginFactory.h"
#include "mapping/graph/XmlGraphReader.h"
#include "tests/mapping/FakeGraphEngine.h"

#include <gtest/gtest.h>

#include <limits>

namespace xml_graph_reader_test
{

using graph::XmlGraphReader;
using lube::Id;
using mapping_test::FakeGraphEngine;
using mapping_test::FakeGraphPlugin;

/** Prefixes every object name and turns the port "Level" into "level". */
struct Renamer : graph::GraphNameProcessor
{
    void processObjectName (juce::String& name) override { name = "my " + name; }
    // Lower-cases whatever port name it is given, not just "Level", and pays no heed to the object
    // it belongs to.
    void processPortName (const juce::String&, juce::String& port) override { port = port.toLowerCase(); }
};

class XmlGraphReaderTest : public ::testing::Test
{
protected:
    // The cast is unchecked: it holds because the model's engine comes from the FakeGraphPlugin
    // below. A plugin of another kind in the fixture would need another accessor.
    FakeGraphEngine& engine() { return *static_cast<FakeGraphEngine*> (reader.getModel()->getEngine()); }

    // Looks the object up by id and dereferences it at once, so the id must be in the model. With
    // a repeated id this sees the object that findObjectById picks.
    juce::String level (std::uint64_t id)
    {
        juce::String text;
        reader.getModel()->findObjectById (Id (id))->getPortValue ("level", text);
        return text;
    }

    // Declaration order matters: the factory is built from the plugin's address and the reader
    // from the factory, so they are made in this order and destroyed in reverse.
    FakeGraphPlugin plugin;
    graph::SingleGraphPluginFactory factory { &plugin };
    XmlGraphReader reader { factory };
};

TEST_F (XmlGraphReaderTest, BuildsWhatTheEngineAcceptsAndDropsTheRestItemByItem)
{
    ASSERT_TRUE (reader.readText (R"(<?xml version="1.0" encoding="UTF-8"?>
        <graph plugin="not ours" name="Trigger">
          <objects>
            <object id="1" name="source" classname="Box" bounds="1 2 3 4" minimized="0"><port name="level" value="5"/></object>
            <object id="2" name="gone" classname="JogHandlerSpeed"><port name="level" value="6"/></object>
            <object id="3" name="first three" classname="Box"><port name="level" value="loud"/><port name="nothing" value="1"/></object>
            <object id="3" name="second three" classname="Box"><port name="level" value=""/></object>
            <object name="no id" classname="Box"/>
            <object id="4" name="sink" classname="Box"/>
          </objects>
          <flow-connections>
            <connection id="10" source-object-id="1" source-name="out" destination-object-id="3" destination-name="in"/>
            <connection id="11" source-object-id="2" source-name="out" destination-object-id="4" destination-name="in"/>
            <connection id="12" source-object-id="1" source-name="out" destination-object-id="4" destination-name="in"/>
            <connection id="13" source-object-id="3" source-name="out" destination-object-id="4" destination-name="in"/>
            <connection id="14" source-object-id="1" source-name="level" destination-object-id="4" destination-name="in"/>
            <connection id="15" source-object-id="0" source-name="out" destination-object-id="4" destination-name="in"/>
          </flow-connections>
        </graph>)"));

    const auto model = reader.getModel();
    EXPECT_EQ (model->getName(), "Trigger");
    // Six objects are listed and "gone" is refused for its class. The two objects with id 3 both
    // count, and so does the one without an id, which leaves 1, 3, 3, the one without an id, and
    // 4.
    EXPECT_EQ (model->getNumObjects(), 5);
    EXPECT_EQ (model->findObjectByName ("gone"), nullptr);
    EXPECT_EQ (level (1), "5");
    EXPECT_EQ (model->findObjectByName ("first three")->getId(), Id (3));
    EXPECT_EQ (model->findObjectById (Id (3))->getName(), "second three");   // the later of one id
    // Id 3 resolves to the second object here, so the value tried is the empty one. That "loud"
    // and the unknown port "nothing" do not cost the first object its place is shown by finding it
    // by name above.
    EXPECT_EQ (level (3), "0");                                                // unreadable values leave the port

    // Connections 10, 12 and 13 stay. 11 starts at the refused object 2, 14 starts at "level"
    // instead of "out", and 15 starts at id 0, which matches no usable source although one object
    // came without an id.
    ASSERT_EQ (model->getNumFlowConnections(), 3);
    EXPECT_EQ (model->getFlowConnection (0)->getId(), Id (10));
    EXPECT_EQ (model->getFlowConnection (1)->getId(), Id (12));
    EXPECT_EQ (model->getFlowConnection (2)->getId(), Id (13));
    EXPECT_EQ (model->getFlowConnectionsTo (Id (4)).size(), 2u);               // two sources on one input
    EXPECT_EQ (engine().log[0], "create 1");
    // Index 5 means five log entries come first, one for each object kept. Connecting while
    // objects are still being read would move this entry forward, and a connection could then name
    // an object not yet created.
    EXPECT_EQ (engine().log.indexOf ("connect 1 3"), 5);                        // every object before any connection
}

TEST_F (XmlGraphReaderTest, HeadersDecideWhetherAReadSucceeds)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool read;
        // Expected object count, where -1 stands for no model at all, to tell a failed read from
        // an empty graph with 0 objects.
        int objects;
    };

    const Case cases[] = {
        { "connections without objects", "<graph><flow-connections><connection id='1' source-object-id='1' source-name='out' "
                                          "destination-object-id='1' destination-name='in'/></flow-connections></graph>", true, 0 },
        { "any root tag", "<g><objects><object id='1' classname='Box'/></objects></g>", true, 1 },
        { "not XML", "<graph><objects>", false, -1 },
        { "text after the document is the parser's to ignore", "<graph/>trailing", true, 0 },
        { "junk before the document", "junk<graph/>", false, -1 },
        { "a document type", "<!DOCTYPE g [<!ENTITY e 'x'>]><graph name='&e;'/>", false, -1 },
        { "empty", "", false, -1 },
    };

    for (const auto& c : cases)
    {
        // A new reader per row, because a failed read keeps the earlier model and a shared reader
        // would show the objects of the row before.
        XmlGraphReader fresh (factory);
        EXPECT_EQ (fresh.readText (c.text), c.read) << c.name;
        EXPECT_EQ (fresh.getModel() == nullptr ? -1 : fresh.getModel()->getNumObjects(), c.objects) << c.name;
    }

    ASSERT_TRUE (reader.readText ("<graph/>"));
    EXPECT_EQ (reader.getModel()->getName(), "");
    // Holding the model and comparing it afterwards shows that a failed read leaves the very same
    // object in place, not a rebuilt equal one.
    const auto first = reader.getModel();
    EXPECT_FALSE (reader.readText ("<graph"));
    EXPECT_EQ (reader.getModel(), first);

    // Without a plugin there is nothing to build an engine with, so even well-formed XML fails and
    // the model stays null.
    graph::SingleGraphPluginFactory none (nullptr);
    XmlGraphReader withoutPlugin (none);
    EXPECT_FALSE (withoutPlugin.readText ("<graph plugin='mapped'/>"));
    EXPECT_EQ (withoutPlugin.getModel(), nullptr);
}

TEST_F (XmlGraphReaderTest, IdsReadAsSigned32BitNumbersWidenedWithTheirSign)
{
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0. Values beyond 32 bits stick at the nearest limit: the long run of nines becomes
    // 2147483647. Negative ones are then sign-extended, so "-1" becomes 0xffffffffffffffff and the
    // lowest value 0xffffffff80000000.
    const std::pair<const char*, std::uint64_t> cases[] = {
        { "12", 12 }, { " 7", 7 }, { "+5", 5 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 },
        { "-1", std::numeric_limits<std::uint64_t>::max() },
        { "2147483647", 2147483647u },
        { "99999999999999999999999999", 2147483647u },
        { "-99999999999999999999999999", (std::uint64_t) (std::int64_t) std::numeric_limits<std::int32_t>::min() },
    };

    for (const auto& [text, id] : cases)
    {
        juce::XmlElement element ("object");
        element.setAttribute ("id", text);
        EXPECT_EQ (XmlGraphReader::readId (element, "id"), Id (id)) << text;
    }

    // A missing attribute gives the default id rather than an error.
    EXPECT_EQ (XmlGraphReader::readId (juce::XmlElement ("object"), "id"), Id());
}

TEST_F (XmlGraphReaderTest, ChildrenAreAppendedWhereParentAndChildAllowIt)
{
    // Must be set before the read, since child connections are taken up while the document is
    // being read.
    plugin.hierarchy = true;
    Renamer renamer;
    XmlGraphReader renaming (factory, renamer);
    ASSERT_TRUE (renaming.readText (R"(<graph><objects>
            <object id="1" name="a" classname="Box"><port name="Level" value="3"/></object>
            <object id="2" name="b" classname="Box"/><object id="3" name="c" classname="Box"/></objects>
          <child-connections>
            <connection id="1" parent-object-id="1" child-object-id="2"/>
            <connection id="2" parent-object-id="1" child-object-id="3"/>
            <connection id="3" parent-object-id="9" child-object-id="3"/>
          </child-connections></graph>)"));

    const auto model = renaming.getModel();
    EXPECT_NE (model->findObjectByName ("my a"), nullptr);
    juce::String text;
    EXPECT_TRUE (model->findObjectById (Id (1))->getPortValue ("level", text));
    EXPECT_EQ (text, "3");
    // The third connection names parent 9, which does not exist, so two remain. They keep document
    // order and count from 0, which gives child 3 the order 1.
    const auto children = model->getChildConnections (Id (1));
    ASSERT_EQ (children.size(), 2u);
    EXPECT_EQ (children[0]->getChildId(), Id (2));
    EXPECT_EQ (children[1]->getOrder(), 1);
}

TEST_F (XmlGraphReaderTest, FilesMustBeStrictUtf8AndABodyNeedsAHeader)
{
    // No header has been read yet, so there is no model for a body to add to, and the default File
    // names no file either.
    EXPECT_FALSE (reader.readBodyFile (juce::File()));

    const juce::TemporaryFile header, body, overlong;
    ASSERT_TRUE (header.getFile().replaceWithText ("<graph name='G'/>"));
    ASSERT_TRUE (body.getFile().replaceWithText ("<x><objects><object id='1' classname='Box'/></objects></x>"));
    // The bytes c0 af spell "/" in two bytes where UTF-8 allows just the one-byte form 2f, so a
    // strict decoder has to reject the file. It is written as raw data to keep the bytes as they
    // are, and the size less one leaves out the terminating zero.
    const char overlongSlash[] = "<graph name='\xc0\xaf'/>";
    ASSERT_TRUE (overlong.getFile().replaceWithData (overlongSlash, sizeof (overlongSlash) - 1));

    EXPECT_FALSE (reader.readFile (overlong.getFile()));
    EXPECT_FALSE (reader.readFile (juce::File ("/nonexistent/graph.xml")));
    EXPECT_EQ (reader.getModel(), nullptr);

    // The same file is read in both steps: the header step makes the model but skips the objects
    // listed there, and the body step adds them to that model.
    ASSERT_TRUE (reader.readHeaderFile (body.getFile()));
    EXPECT_EQ (reader.getModel()->getNumObjects(), 0);
    ASSERT_TRUE (reader.readBodyFile (body.getFile()));
    EXPECT_EQ (reader.getModel()->getNumObjects(), 1);
    ASSERT_TRUE (reader.readFile (header.getFile()));
    EXPECT_EQ (reader.getModel()->getName(), "G");
}

} // namespace xml_graph_reader_test
