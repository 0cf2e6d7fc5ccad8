#pragma once

#include "maquillage/scripting/VirtualDataSource.h"

#include <memory>

namespace maquillage
{

/** A skin widget's attachment to what its element's "dataSource" attribute names: one URI binds it
    to the registry's source for that URI; several, separated by ",", to a composite made for it
    (the whole text as its URI, each URI taken as written). The binding owns the composite and
    detaches the widget when it goes. Message thread only. */
class DataSourceBinding
{
public:
    /** Null when the text is empty or there is no widget behaviour to bind. The widget hears
        dataSourceChanged at once. */
    static std::unique_ptr<DataSourceBinding> bind (DataSourceListener* widget, const juce::String& uriText);

    /** Detaches the widget from its source (whichever the registry has handed it to meanwhile). */
    ~DataSourceBinding();

    VirtualDataSource* getComposite() const noexcept { return composite.get(); }

private:
    DataSourceBinding (DataSourceListener& widget, const juce::String& uriText);

    DataSourceListener& widget;
    std::unique_ptr<VirtualDataSource> composite;

    JUCE_DECLARE_NON_COPYABLE (DataSourceBinding)
};

} // namespace maquillage
