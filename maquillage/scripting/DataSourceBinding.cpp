/*
 * Attaches a widget either straight to a registry source or to a composite built from several, and
 * undoes that on destruction.
 */
#include "maquillage/scripting/DataSourceBinding.h"

#include "maquillage/scripting/DataSourceRegistry.h"

namespace maquillage
{

std::unique_ptr<DataSourceBinding> DataSourceBinding::bind (DataSourceListener* widget, const juce::String& uriText)
{
    if (widget == nullptr || uriText.isEmpty())
        return {};

    return std::unique_ptr<DataSourceBinding> (new DataSourceBinding (*widget, uriText));
}

DataSourceBinding::DataSourceBinding (DataSourceListener& listener, const juce::String& uriText) : widget (listener)
{
    auto& registry = DataSourceRegistry::getInstance();

    // With "a,b" the composite gets members a and b, in that order; with "a" no composite exists.
    if (! uriText.containsChar (','))
    {
        registry.getDataSource (uriText)->addListener (&widget, true);
        return;
    }

    composite = std::make_unique<VirtualDataSource> (uriText);

    for (const auto& uri : juce::StringArray::fromTokens (uriText, ",", {}))
        composite->addMember (registry.getDataSource (uri), false);

    composite->addListener (&widget, true);
}

DataSourceBinding::~DataSourceBinding()
{
    if (auto* source = widget.getSource())
        source->removeListener (&widget);

    // Destroyed after the widget is detached, so the widget doesn't hear dataSourceDeleted from
    // it.
    composite.reset();
}

} // namespace maquillage
