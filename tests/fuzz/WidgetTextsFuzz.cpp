// Drawing bounds and colour ranges come from skins and scripts: any text reads without harm, into
// finite numbers.
#include "base/vice/TextUtilities.h"
#include "maquillage/widgets/StylableCanvasComponent.h"
#include "maquillage/widgets/StylableProgressComponent.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = vice::textFromOutside (reinterpret_cast<const char*> (data), size, vice::InvalidUtf8::refuse);

    if (! text)
        return 0;

    maquillage::StylableCanvasComponent::parseBounds (*text);
    const auto range = maquillage::StylableProgressComponent::parseColourRange (*text);

    if (! std::isfinite (range.min) || ! std::isfinite (range.max))
        __builtin_trap();

    return 0;
}
