/*
 * Keeps an object's id, class and name itself and asks the graph's engine, by id, for everything
 * live. Nothing the engine answers is cached, so each call reflects the live object at that
 * moment. Without an engine the queries give neutral answers: null, false, 0 children or no limit.
 * Name and connection changes go out to the object's own listeners.
 */
#include "mapping/graph/GraphObjectModel.h"

namespace graph
{

namespace graph_object_model
{
    using NameChanged = core::NullaryNotification<GraphObjectModel, GraphObjectModelListener, &GraphObjectModelListener::nameChanged>;
    using ConnectionAdded = core::UnaryNotification<GraphObjectModel, GraphObjectModelListener, GraphConnectionModel*,
                                                    &GraphObjectModelListener::connectionAdded>;
    using ConnectionRemoved = core::UnaryNotification<GraphObjectModel, GraphObjectModelListener, GraphConnectionModel*,
                                                      &GraphObjectModelListener::connectionRemoved>;
} // namespace graph_object_model

void GraphObjectModel::setName (const juce::String& newName)
{
    // An unchanged name ends here, so a listener that sets the same name again starts no second
    // round.
    if (newName == name)
        return;

    // Stored before the notice, so a listener calling getName already gets the new name.
    name = newName;
    graph_object_model::NameChanged changed;
    listeners.notify (this, changed);
}

void* GraphObjectModel::getEngineObject() const
{
    return engine != nullptr ? engine->getObject (id) : nullptr;
}

bool GraphObjectModel::getPortValue (const juce::String& port, juce::String& text) const
{
    return engine != nullptr && engine->getPortValue (id, port, text);
}

bool GraphObjectModel::setPortValue (const juce::String& port, const juce::String& text, bool propagate)
{
    return engine != nullptr && engine->setPortValue (id, port, text, propagate);
}

const graph_plugin::PortDescriptorList* GraphObjectModel::getPorts() const
{
    return engine != nullptr ? &engine->getPorts (id) : nullptr;
}

bool GraphObjectModel::canBeChild() const
{
    return engine != nullptr && engine->canBeChild (id);
}

bool GraphObjectModel::canHaveChildren() const
{
    return engine != nullptr && engine->canHaveChildren (id);
}

int GraphObjectModel::getMaxChildren() const
{
    // Stays -1 without an engine. The engine's yes or no is dropped below, so ask canHaveChildren
    // whether children are allowed at all.
    int maximum = -1;

    if (engine != nullptr)
        engine->canHaveChildren (id, &maximum);

    return maximum;
}

int GraphObjectModel::getNumChildren() const
{
    return engine != nullptr ? engine->getNumChildren (id) : 0;
}

void GraphObjectModel::openWindow()
{
    if (engine != nullptr)
        engine->openObjectWindow (id);
}

// Only passes the word on: the connection is not recorded in the object, the graph model holds it.
void GraphObjectModel::notifyConnectionAdded (GraphConnectionModel* connection)
{
    graph_object_model::ConnectionAdded added (connection);
    listeners.notify (this, added);
}

void GraphObjectModel::notifyConnectionRemoved (GraphConnectionModel* connection)
{
    graph_object_model::ConnectionRemoved removed (connection);
    listeners.notify (this, removed);
}

} // namespace graph
