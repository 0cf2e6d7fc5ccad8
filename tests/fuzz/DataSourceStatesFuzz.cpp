// A data source's saved state comes back from the settings file: any text restores without harm,
// and what a source then writes reads back into the same entries and selection.
#include "base/vice/TextUtilities.h"
#include "maquillage/scripting/DataSource.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using maquillage::DataSource;

    // No message loop: every change applies at once on this thread.
    const auto text = vice::textFromOutside (reinterpret_cast<const char*> (data), size, vice::InvalidUtf8::replace);

    if (! text)
        return 0;

    DataSource restored ("data://fuzz/a", DataSource::singleSelection, DataSource::allAvailable);
    restored.restoreState (*text);

    DataSource again ("data://fuzz/b", DataSource::singleSelection, DataSource::allAvailable);
    again.restoreState (restored.createStateText (false, true));

    if (again.getNumItems() != restored.getNumItems())
        std::abort();

    for (int i = 0; i < restored.getNumItems(); ++i)
        if (again.getItem (i).getAllProperties() != restored.getItem (i).getAllProperties())
            std::abort();

    return 0;
}
