/*
 * Fills the font list and selects its first entry before registering it, so a look-up through the
 * registry meets a finished list. The registrar keeps ownership, which is why its destructor
 * unregisters the list before freeing it.
 */
#include "maquillage/scripting/DataSourceRegistrar.h"

#include "maquillage/scripting/DataSourceRegistry.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

DataSourceRegistrar::DataSourceRegistrar()
    : fontsSource (std::make_unique<DataSource> (fontsUri, DataSource::singleSelection, DataSource::allAvailable))
{
    for (const auto& name : juce::Font::findAllTypefaceNames())
    {
        juce::PropertySet entry;
        entry.setValue (DataSource::defaultKey.toString(), name);
        fontsSource->addItem (entry, false);
    }

    fontsSource->postChangedMessage();
    fontsSource->setSelected (0, true, true);
    DataSourceRegistry::getInstance().registerDataSource (fontsSource.get(), false);
}

DataSourceRegistrar::~DataSourceRegistrar()
{
    // A registry already deleted must not be made again just for this.
    if (auto* registry = DataSourceRegistry::getInstanceWithoutCreating())
        registry->unregisterDataSource (fontsSource.get());

    fontsSource.reset();
}

} // namespace maquillage
