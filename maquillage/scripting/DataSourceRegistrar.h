#pragma once

#include "maquillage/scripting/DataSource.h"

#include <memory>

namespace maquillage
{

/** Publishes the skin engine's own list: the installed font families under "data://system/fonts",
    filled once, entry 0 selected. The layout manager makes one in its constructor and deletes it in
    its destructor. Message thread only. */
class DataSourceRegistrar
{
public:
    static constexpr const char* fontsUri = "data://system/fonts";

    DataSourceRegistrar();

    /** Unregisters the list when the registry still exists, then deletes it (its listeners hear
        dataSourceDeleted). */
    ~DataSourceRegistrar();

    DataSource* getFontsSource() const noexcept { return fontsSource.get(); }

private:
    std::unique_ptr<DataSource> fontsSource;

    JUCE_DECLARE_NON_COPYABLE (DataSourceRegistrar)
};

} // namespace maquillage
