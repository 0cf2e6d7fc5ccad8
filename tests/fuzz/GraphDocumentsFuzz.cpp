// Feeds arbitrary text to the graph document reader. Whatever it builds must hold together: every
// connection joins objects of the graph, the children of a parent have the orders 0..n-1, and the
// graph written out reads back into a graph that writes the same text.
#include "base/vice/TextUtilities.h"
#include "mapping/graph/SingleGraphPluginFactory.h"
#include "mapping/graph/XmlGraphReader.h"
#include "mapping/graph/XmlGraphWriter.h"
#include "tests/mapping/FakeGraphEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace graph_documents_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

void checkModel (const graph::GraphModel& model)
{
    for (int i = 0; i < model.getNumFlowConnections(); ++i)
    {
        const auto* flow = model.getFlowConnection (i);
        check (model.findObjectById (flow->getSourceId()) != nullptr);
        check (model.findObjectById (flow->getDestinationId()) != nullptr);
    }

    for (int i = 0; i < model.getNumChildConnections(); ++i)
    {
        const auto parent = model.getChildConnection (i)->getParentId();
        int expected = 0;

        for (const auto* child : model.getChildConnections (parent))
            check (child->getOrder() == expected++);
    }
}

} // namespace graph_documents_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace graph_documents_fuzz;

    if (size > 65536 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    mapping_test::FakeGraphPlugin plugin;
    plugin.hierarchy = size % 2 == 0;
    graph::SingleGraphPluginFactory factory (&plugin);
    graph::XmlGraphReader reader (factory);

    if (! reader.readText (vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size)))
        return 0;

    checkModel (*reader.getModel());
    const auto written = graph::XmlGraphWriter::createText (*reader.getModel());
    graph::XmlGraphReader again (factory);
    check (again.readText (written));
    check (graph::XmlGraphWriter::createText (*again.getModel()) == written);

    return 0;
}
