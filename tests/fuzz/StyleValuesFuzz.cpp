// Style texts come from skins: every kind reads any text without harm, and a text its strict
// reader accepts prints to a text that reads back as the same value.
#include "maquillage/layout/LayoutBool.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LayoutCursor.h"
#include "maquillage/layout/LayoutFloat.h"
#include "maquillage/layout/LayoutInt.h"
#include "maquillage/layout/LayoutIntArray.h"
#include "maquillage/layout/LayoutPlacement.h"
#include "maquillage/layout/LayoutPosition.h"
#include "maquillage/layout/LayoutRelativeTo.h"
#include "maquillage/layout/LayoutRepeatType.h"
#include "maquillage/layout/LayoutString.h"
#include "maquillage/layout/LayoutStringArray.h"
#include "maquillage/layout/PlaceholderString.h"
#include "base/vice/TextUtilities.h"

#include <cstdint>

namespace StyleValuesFuzz
{

// Runs both readers of one style type on the text. The lenient one, reached by assigning a string,
// has no result to check; the strict one may refuse, which ends the work for this type only.
template <typename Property>
void readPrintAndReadBack (const juce::String& text)
{
    Property lenient;
    lenient = text;

    const auto strict = maquillage::readStyleValue<Property> (text);

    if (! strict)
        return;

    const auto printed = strict->toString();
    const auto again = maquillage::readStyleValue<Property> (printed);

    // The first print is the reference, not the input, which may be spelled differently: the value
    // and the second print must both match. The test for an empty result comes first, since the
    // others dereference it.
    if (! again || *again != *strict || again->toString() != printed)
        __builtin_trap();
}

} // namespace StyleValuesFuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace maquillage;
    using namespace StyleValuesFuzz;

    // Malformed UTF-8 yields no text and ends the run below, so the style types see only input
    // that was not altered.
    const auto text = vice::textFromOutside (reinterpret_cast<const char*> (data), size, vice::InvalidUtf8::refuse);

    if (! text)
        return 0;

    readPrintAndReadBack<LayoutBool> (*text);
    readPrintAndReadBack<LayoutInt> (*text);
    readPrintAndReadBack<LayoutFloat> (*text);
    readPrintAndReadBack<LayoutString> (*text);
    readPrintAndReadBack<LayoutStringArray> (*text);
    readPrintAndReadBack<LayoutIntArray> (*text);
    readPrintAndReadBack<LayoutColor> (*text);
    readPrintAndReadBack<LayoutPosition> (*text);
    readPrintAndReadBack<LayoutPlacement> (*text);
    readPrintAndReadBack<LayoutRelativeTo> (*text);
    readPrintAndReadBack<LayoutRepeatType> (*text);
    readPrintAndReadBack<LayoutCursor> (*text);

    // The input is both the value of "key" and the template filled in below, so a value that
    // itself holds placeholder marks is covered. Keys compare without regard to case.
    juce::StringPairArray values (true);
    values.set ("key", *text);
    values.set ("APP_friendlyNumber:", {});
    values.set ("APP_friendlyDate:", {});
    PlaceholderString placeholders (*text);
    placeholders.applyValues (values);

    return 0;
}
