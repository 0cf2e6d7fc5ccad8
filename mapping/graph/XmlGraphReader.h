#pragma once

#include "mapping/graph/GraphModel.h"
#include "mapping/graph/GraphNameProcessor.h"
#include "mapping/graph/GraphPluginFactory.h"

#include <memory>

namespace graph
{

/** Reads a graph document into a new model bound to a fresh engine of the document's plugin: every
    object with its port values (nothing propagated), then the connections. Documents come from files
    that may have been edited by hand: past the header, what cannot be built (a class the plugin lacks,
    an id naming no object, a port or value the object refuses) is left out item by item. Message thread. */
class XmlGraphReader
{
public:
    explicit XmlGraphReader (GraphPluginFactory& pluginFactory);
    /** The processor is not owned. */
    XmlGraphReader (GraphPluginFactory& pluginFactory, GraphNameProcessor& nameProcessor);

    /** False when the text is not an acceptable XML document or names no plugin that makes an engine. */
    bool readText (const juce::String& text);
    /** The file's bytes must be strictly valid UTF-8. */
    bool readFile (const juce::File& file);
    /** A new, empty model from the file's header. */
    bool readHeaderFile (const juce::File& file);
    /** The file's objects and connections into the model read before; false without one. */
    bool readBodyFile (const juce::File& file);
    /** The header, then the body when the header succeeded. */
    bool readElement (const juce::XmlElement& root);

    core::Ref<GraphModel> getModel() const { return model; }
    void setModel (core::Ref<GraphModel> newModel) { model = std::move (newModel); }

    /** A decimal attribute as the document's ids are read: digits after an optional sign, up to the
        first other character, held to the signed 32-bit range, then widened with its sign (-1 is the
        largest id). A missing or unreadable attribute reads as 0. */
    static lube::Id readId (const juce::XmlElement& element, const char* attribute);

private:
    core::Ref<GraphModel> model;
    GraphPluginFactory& factory;
    std::unique_ptr<GraphNameProcessor> ownedProcessor;
    GraphNameProcessor& processor;

    bool readHeader (const juce::XmlElement& root);
    void readBody (const juce::XmlElement& root);
    void readObject (const juce::XmlElement& element);
    void readFlowConnection (const juce::XmlElement& element);
    void readChildConnection (const juce::XmlElement& element);

    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
};

} // namespace graph
