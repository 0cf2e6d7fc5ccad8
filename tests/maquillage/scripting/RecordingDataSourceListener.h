#pragma once

#include "maquillage/scripting/DataSourceBase.h"

#include <functional>

namespace maquillage_test
{

/** Writes down every notification it hears, as short texts ("changed", "removed 4" …), and can
    run an action from inside one (to add or remove listeners while the source notifies). */
class RecordingDataSourceListener : public maquillage::DataSourceListener
{
public:
    void dataSourceChanged (maquillage::DataSourceBase*) override { hear ("changed"); }
    void selectionChanged (maquillage::DataSourceBase*) override { hear ("selection"); }
    void availabilityChanged (maquillage::DataSourceBase*) override { hear ("availability"); }
    void itemRemoved (maquillage::DataSourceBase*, int index) override { hear ("removed " + juce::String (index)); }

    void dataSourceReplaced (maquillage::DataSourceBase* oldSource, maquillage::DataSourceBase* newSource) override
    {
        replacedFrom = oldSource;
        replacedBy = newSource;
        hear ("replaced");
    }

    void dataSourceDeleted (maquillage::DataSourceBase*) override { hear ("deleted"); }

    juce::StringArray heard;
    maquillage::DataSourceBase* replacedFrom = nullptr;
    maquillage::DataSourceBase* replacedBy = nullptr;

    /** Runs once, from inside the next notification heard. */
    std::function<void()> onNextNotification;

private:
    void hear (const juce::String& what)
    {
        heard.add (what);

        if (auto action = std::exchange (onNextNotification, nullptr))
            action();
    }
};

} // namespace maquillage_test
