#pragma once

namespace maquillage
{

class DataSourceBase;

/** Told by a data source about its changes, on the message thread. Every notification does
    nothing unless overridden. */
class DataSourceListener
{
public:
    virtual ~DataSourceListener() = default;

    virtual void dataSourceChanged() {}
    virtual void dataSourceSelectionChanged() {}
    virtual void dataSourceAvailabilityChanged() {}
    virtual void dataSourceItemRemoved (int /*index*/) {}
    virtual void dataSourceReplaced (DataSourceBase* /*oldSource*/, DataSourceBase* /*newSource*/) {}
    virtual void dataSourceDeleted() {}
};

} // namespace maquillage
