// Feeds arbitrary text to every value pin. A text a pin takes must print a text that the pin takes
// again and prints the same way, and a refused text must leave the value as it was.
#include "base/vice/TextUtilities.h"
#include "mapping/EnumPin.h"
#include "mapping/SpartanPin.h"
#include "mapping/ValuePins.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace pin_texts_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

juce::String printed (const mapping::ChipPin& pin)
{
    juce::String text;
    check (pin.toString (text));
    return text;
}

void checkPin (mapping::ChipPin& pin, const juce::String& text)
{
    const auto before = printed (pin);

    if (! pin.setFromString (text, false))
    {
        check (printed (pin) == before);
        return;
    }

    const auto once = printed (pin);
    check (pin.setFromString (once, false));
    check (printed (pin) == once);
}

template <typename Pin>
void checkKind (const juce::String& text)
{
    Pin pin (nullptr);
    checkPin (pin, text);
}

} // namespace pin_texts_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace pin_texts_fuzz;
    using namespace mapping;

    if (size > 4096 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto text = vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size);

    checkKind<StringPin> (text);
    checkKind<LogicPin> (text);
    checkKind<StringArrayPin> (text);
    checkKind<NormalPin> (text);
    checkKind<PolarPin> (text);
    checkKind<UnsignedCharPin> (text);
    checkKind<UnsignedShortPin> (text);
    checkKind<IntPin> (text);
    checkKind<DoublePin> (text);
    checkKind<UnsignedChar2Pin> (text);
    checkKind<UnsignedShort2Pin> (text);
    checkKind<Int2Pin> (text);
    checkKind<Double2Pin> (text);
    checkKind<SpartanPin> (text);

    EnumPin choice (nullptr);
    for (const char* name : { "SetNormal", "AddNormal", "" })
        choice.addName (name);
    checkPin (choice, text);
    return 0;
}
