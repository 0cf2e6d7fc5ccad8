// Setting values are read from the settings file, which anybody may edit: any text must read
// into every kind, and a list of texts must read back from what it writes.
#include "base/vice/TextUtilities.h"
#include "services/settings/ColourPropertyValue.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/PropertyValue.h"
#include "services/settings/StringArrayPropertyValue.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The settings file refuses text that is not UTF-8 before anything reads it.
    if (! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    settings::StringArrayPropertyValue list;
    list.fromString (text);
    settings::StringArrayPropertyValue reread;
    reread.fromString (list.toString());

    if (reread.getStrings() != list.getStrings())
        __builtin_trap();

    const settings::PropertyValue kinds[] = {
        settings::PropertyValue (true), settings::PropertyValue (0), settings::PropertyValue (0.0),
        settings::PropertyValue (juce::String()), settings::PropertyValue (settings::ColourPropertyValue()),
        settings::PropertyValue (settings::ControllerMappingPropertyValue()),
        settings::PropertyValue (settings::IntPairPropertyValue())
    };

    for (const auto& kind : kinds)
    {
        settings::PropertyValue value (kind);
        value.setFromString (text);

        // What a kind writes, it reads back unchanged.
        settings::PropertyValue copy (kind);
        copy.setFromString (value.toString());

        if (! value.isCustom() && ! value.isDouble() && copy.differs (value))
            __builtin_trap();
    }

    return 0;
}
