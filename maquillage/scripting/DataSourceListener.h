#pragma once

namespace maquillage
{

class DataSourceBase;

/** Told by a data source about its changes. Every skin widget and every composite source is one.
    The change notifications arrive on the message thread whatever thread changed the list; the
    others on the thread that adds, hands over or destroys. Each does nothing unless overridden. */
class DataSourceListener
{
public:
    /** Whoever destroys a listener removes it from its source first. */
    virtual ~DataSourceListener() = default;

    /** Entries were added, removed, replaced or edited; also when added with an immediate notification. */
    virtual void dataSourceChanged (DataSourceBase*) {}
    virtual void selectionChanged (DataSourceBase*) {}
    virtual void availabilityChanged (DataSourceBase*) {}
    virtual void itemRemoved (DataSourceBase*, int /*index*/) {}

    /** The registry moved this listener from a placeholder to the real source, or a composite
        replaced a member. */
    virtual void dataSourceReplaced (DataSourceBase* /*oldSource*/, DataSourceBase* /*newSource*/) {}

    /** The source is being destroyed; called on the destroying thread. */
    virtual void dataSourceDeleted (DataSourceBase*) {}

    /** The source this listener is attached to, or null. Set by the source's addListener and
        removeListener. */
    DataSourceBase* getSource() const noexcept { return source; }
    void setSource (DataSourceBase* newSource) noexcept { source = newSource; }

private:
    DataSourceBase* source = nullptr;
};

} // namespace maquillage
