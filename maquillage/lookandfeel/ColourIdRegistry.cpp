#include "maquillage/lookandfeel/ColourIdRegistry.h"

#include <memory>

namespace maquillage
{

namespace colour_id_registry
{
    juce::CriticalSection lock;
    std::unique_ptr<ColorIdProvider::ColourIds> table;

    /** Call with the lock held. */
    ColorIdProvider::ColourIds& getTable()
    {
        if (table == nullptr)
            table = std::make_unique<ColorIdProvider::ColourIds> (101);

        return *table;
    }
} // namespace colour_id_registry

void ColourIdRegistry::add (ColorIdProvider& provider)
{
    const juce::ScopedLock sl (colour_id_registry::lock);
    auto& table = colour_id_registry::getTable();

    for (ColorIdProvider::ColourIds::Iterator entry (provider.getColourIds()); entry.next();)
        table.set (entry.getKey(), entry.getValue());
}

bool ColourIdRegistry::find (const juce::String& name, int& colourId)
{
    const juce::ScopedLock sl (colour_id_registry::lock);
    auto& table = colour_id_registry::getTable();

    if (! table.contains (name))
        return false;

    colourId = table[name];
    return true;
}

int ColourIdRegistry::size()
{
    const juce::ScopedLock sl (colour_id_registry::lock);
    return colour_id_registry::getTable().size();
}

void ColourIdRegistry::deleteRegistry()
{
    const juce::ScopedLock sl (colour_id_registry::lock);
    colour_id_registry::table.reset();
}

} // namespace maquillage
