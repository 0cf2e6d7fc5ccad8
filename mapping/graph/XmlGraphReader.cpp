/*
 * Turns a graph document into a model in two steps: the header picks the plugin and makes the
 * engine with an empty model, then the body fills that model. Objects go in first, because
 * connections are resolved against the objects already in the model. Object and port names pass
 * through the name processor before use. A failed header leaves the model held before in place,
 * while a body skips what it cannot build and still counts as read.
 */
#include "mapping/graph/XmlGraphReader.h"

#include "base/vice/TextUtilities.h"
#include "base/vice/XmlFromOutside.h"
#include "mapping/graph/InvariantNameProcessor.h"

#include <limits>

namespace graph
{

// The processor reference binds to what ownedProcessor holds, so ownedProcessor must stay declared
// before processor in the class: members are initialised in declaration order.
XmlGraphReader::XmlGraphReader (GraphPluginFactory& pluginFactory)
    : factory (pluginFactory), ownedProcessor (std::make_unique<InvariantNameProcessor>()), processor (*ownedProcessor)
{
}

// ownedProcessor stays null here. The caller's processor must outlive the reader, which keeps only
// a reference.
XmlGraphReader::XmlGraphReader (GraphPluginFactory& pluginFactory, GraphNameProcessor& nameProcessor)
    : factory (pluginFactory), processor (nameProcessor)
{
}

bool XmlGraphReader::readText (const juce::String& text)
{
    const auto root = vice::parseXmlFromOutside (text);
    return root != nullptr && readElement (*root);
}

bool XmlGraphReader::readFile (const juce::File& file)
{
    const auto root = parseFile (file);
    return root != nullptr && readElement (*root);
}

bool XmlGraphReader::readHeaderFile (const juce::File& file)
{
    const auto root = parseFile (file);
    return root != nullptr && readHeader (*root);
}

bool XmlGraphReader::readBodyFile (const juce::File& file)
{
    if (model == nullptr)
        return false;

    const auto root = parseFile (file);

    if (root == nullptr)
        return false;

    readBody (*root);
    return true;
}

bool XmlGraphReader::readElement (const juce::XmlElement& root)
{
    if (! readHeader (root))
        return false;

    readBody (root);
    return true;
}

std::unique_ptr<juce::XmlElement> XmlGraphReader::parseFile (const juce::File& file)
{
    // Checked before loading, so an oversized file is not pulled into memory. A missing file has
    // size 0, passes this test and fails at the load below.
    if (file.getSize() > (juce::int64) vice::OutsideXmlBounds::defaultMaxBytes)
        return nullptr;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return nullptr;

    const auto text = vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::refuse);
    return text ? vice::parseXmlFromOutside (*text) : nullptr;
}

lube::Id XmlGraphReader::readId (const juce::XmlElement& element, const char* attribute)
{
    const auto text = element.getStringAttribute (attribute).trimStart();
    auto characters = text.getCharPointer();
    const auto negative = *characters == '-';

    if (negative || *characters == '+')
        ++characters;

    std::int64_t magnitude = 0;

    // Held just past the 32-bit range, so a long run of digits cannot overflow.
    for (; *characters >= '0' && *characters <= '9'; ++characters)
        magnitude = juce::jmin<std::int64_t> (magnitude * 10 + (*characters - '0'), (std::int64_t) std::numeric_limits<std::int32_t>::max() + 1);

    // The loop caps the magnitude at 2147483648, which a minus sign turns into the lowest 32-bit
    // value; this line trims the positive case to 2147483647. So "3000000000" reads as 2147483647,
    // "-12x" as -12 and "abc" as 0.
    const auto value = juce::jlimit<std::int64_t> (std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                                   negative ? -magnitude : magnitude);
    return lube::Id ((std::uint64_t) value);
}

bool XmlGraphReader::readHeader (const juce::XmlElement& root)
{
    auto* plugin = factory.getPlugin (root.getStringAttribute ("plugin"));
    auto* engine = plugin != nullptr ? plugin->createEngine() : nullptr;

    if (engine == nullptr)
        return false;

    // Reached only once the engine exists. The reader lets go of any earlier model here, and the
    // new model takes over handing the engine back.
    model = new GraphModel (engine);
    model->setName (root.getStringAttribute ("name"));
    return true;
}

void XmlGraphReader::readBody (const juce::XmlElement& root)
{
    const auto* objects = root.getChildByName ("objects");

    // Without an objects element the whole body is skipped, connections included.
    if (objects == nullptr)
        return;

    for (const auto* element : objects->getChildWithTagNameIterator ("object"))
        readObject (*element);

    if (const auto* flows = root.getChildByName ("flow-connections"))
        for (const auto* element : flows->getChildWithTagNameIterator ("connection"))
            readFlowConnection (*element);

    if (const auto* children = root.getChildByName ("child-connections"))
        for (const auto* element : children->getChildWithTagNameIterator ("connection"))
            readChildConnection (*element);
}

void XmlGraphReader::readObject (const juce::XmlElement& element)
{
    auto name = element.getStringAttribute ("name");
    processor.processObjectName (name);
    const auto className = element.getStringAttribute ("classname");
    const core::Ref<GraphObjectModel> object (new GraphObjectModel (model->getEngine(), className, name, readId (element, "id")));

    // The object must be in the graph before its ports are set, since setPortValue reaches the
    // engine's object by id. A refused object loses its port values too.
    if (! model->addObject (object))
        return;

    for (const auto* port : element.getChildWithTagNameIterator ("port"))
    {
        auto portName = port->getStringAttribute ("name");
        processor.processPortName (className, portName);
        object->setPortValue (portName, port->getStringAttribute ("value"), false);
    }
}

void XmlGraphReader::readFlowConnection (const juce::XmlElement& element)
{
    const auto source = model->findObjectById (readId (element, "source-object-id"));
    const auto destination = model->findObjectById (readId (element, "destination-object-id"));

    if (source == nullptr || destination == nullptr)
        return;

    auto sourcePort = element.getStringAttribute ("source-name");
    auto destinationPort = element.getStringAttribute ("destination-name");
    // Each port name is translated with the class of the object at its end, the same pairing
    // readObject uses, so connections and port values agree on names.
    processor.processPortName (source->getClassName(), sourcePort);
    processor.processPortName (destination->getClassName(), destinationPort);
    model->addFlowConnection (new GraphFlowConnectionModel (readId (element, "id"), source->getId(), sourcePort,
                                                            destination->getId(), destinationPort));
}

void XmlGraphReader::readChildConnection (const juce::XmlElement& element)
{
    const auto parent = model->findObjectById (readId (element, "parent-object-id"));
    const auto child = model->findObjectById (readId (element, "child-object-id"));

    if (parent == nullptr || child == nullptr || ! parent->canHaveChildren() || ! child->canBeChild())
        return;

    // The order is not read from the element: it is the parent's child count at this moment, so a
    // child lands after those already attached. With two attached, the next gets order 2.
    model->addChildConnection (new GraphHierarchicalConnectionModel (readId (element, "id"), parent->getId(), child->getId(),
                                                                     parent->getNumChildren()));
}

} // namespace graph
