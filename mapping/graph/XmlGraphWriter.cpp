/*
 * Builds the XML form of a graph that XmlGraphReader reads, walking the model's lists in index
 * order. Ids, names, classes and connections come from the model, while port values are asked from
 * the engine at the moment of writing. Of the ports only inputs are stored. The model is not
 * changed.
 */
#include "mapping/graph/XmlGraphWriter.h"

namespace graph
{

namespace xml_graph_writer
{
    /** Ids are read back as signed 32-bit numbers. */
    juce::String idText (lube::Id id) { return juce::String ((std::int64_t) (std::int32_t) (std::uint32_t) id.getValue()); }
} // namespace xml_graph_writer

std::unique_ptr<juce::XmlElement> XmlGraphWriter::createXml (const GraphModel& model)
{
    using xml_graph_writer::idText;
    auto root = std::make_unique<juce::XmlElement> ("graph");

    // A model without an engine gets no plugin attribute.
    if (model.getEngine() != nullptr)
        root->setAttribute ("plugin", model.getEngine()->getPluginName());

    root->setAttribute ("name", model.getName());
    // Written even when the graph is empty, because the reader skips the whole body when this
    // element is absent.
    auto* objects = root->createNewChildElement ("objects");

    for (int i = 0; i < model.getNumObjects(); ++i)
        writeObject (*model.getObject (i), *objects);

    auto* flows = root->createNewChildElement ("flow-connections");

    for (int i = 0; i < model.getNumFlowConnections(); ++i)
    {
        const auto* flow = model.getFlowConnection (i);
        auto* element = flows->createNewChildElement ("connection");
        // idText keeps the low 32 bits and gives them a sign, matching readId: an id with all 64
        // bits set is written as "-1" and reads back as the same id.
        element->setAttribute ("id", idText (flow->getId()));
        element->setAttribute ("source-object-id", idText (flow->getSourceId()));
        element->setAttribute ("source-name", flow->getSourcePort());
        element->setAttribute ("destination-object-id", idText (flow->getDestinationId()));
        element->setAttribute ("destination-name", flow->getDestinationPort());
    }

    if (model.getNumChildConnections() > 0)
    {
        auto* children = root->createNewChildElement ("child-connections");

        // No order is written: the reader numbers a parent's children by the sequence of these
        // elements.
        for (int i = 0; i < model.getNumChildConnections(); ++i)
        {
            const auto* child = model.getChildConnection (i);
            auto* element = children->createNewChildElement ("connection");
            element->setAttribute ("id", idText (child->getId()));
            element->setAttribute ("parent-object-id", idText (child->getParentId()));
            element->setAttribute ("child-object-id", idText (child->getChildId()));
        }
    }

    return root;
}

void XmlGraphWriter::writeObject (const GraphObjectModel& object, juce::XmlElement& objects)
{
    auto* element = objects.createNewChildElement ("object");
    element->setAttribute ("id", xml_graph_writer::idText (object.getId()));
    element->setAttribute ("name", object.getName());
    element->setAttribute ("classname", object.getClassName());

    // Names are copied out first, so the loop that asks for values no longer walks the engine's
    // port list. Without an engine this stays empty and the object gets no port elements.
    juce::StringArray inputs;

    if (const auto* ports = object.getPorts())
        for (int i = 0; i < ports->size(); ++i)
            if (ports->get (i)->direction == graph_plugin::PortDescriptor::input)
                inputs.add (ports->get (i)->name);

    // Pins without a text form (events, commands) are left out: they start empty when read.
    for (const auto& name : inputs)
    {
        juce::String value;

        if (object.getPortValue (name, value))
        {
            auto* port = element->createNewChildElement ("port");
            port->setAttribute ("name", name);
            port->setAttribute ("value", value);
        }
    }
}

juce::String XmlGraphWriter::createText (const GraphModel& model)
{
    return createXml (model)->toString();
}

} // namespace graph
