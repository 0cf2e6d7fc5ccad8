// Feeds arbitrary text to the list pins. Whatever is read prints as a list that a fresh pin reads
// back to the same print, and no item is ever NaN or infinite.
#include "base/core/Ref.h"
#include "base/vice/TextUtilities.h"
#include "mapping/ValueArrayPin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace list_pins_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

template <typename Pin>
void checkKind (const juce::String& text)
{
    core::Ref<Pin> pin (new Pin (nullptr));
    pin->setFromString (text, false);
    juce::String printed;
    check (pin->toString (printed));

    for (int i = 0; i < pin->size(); ++i)
        check (std::isfinite ((double) pin->getItem (i)));

    core::Ref<Pin> again (new Pin (nullptr));
    check (again->setFromString (printed, false));
    juce::String reprinted;
    check (again->toString (reprinted));
    check (reprinted == printed);
}

} // namespace list_pins_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 4096 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto text = vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size);
    list_pins_fuzz::checkKind<mapping::IntArrayPin> (text);
    list_pins_fuzz::checkKind<mapping::DoubleArrayPin> (text);
    return 0;
}
