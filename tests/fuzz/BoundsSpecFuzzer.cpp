// Bounds texts come from skins: any text either parses into bounds whose evaluation,
// text form and inverse stay defined, or is refused.
#include "base/vice/BoundsSpec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    auto spec = vice::BoundsSpec::parse (text);

    if (! spec)
        return 0;

    for (auto parent : { juce::Rectangle<int> (0, 0, 1920, 1080), juce::Rectangle<int>(),
                         juce::Rectangle<int> (-5, 7, std::numeric_limits<int>::max(), 3) })
    {
        const auto bounds = spec->computeBounds (parent);

        if ((std::int64_t) bounds.getX() + bounds.getWidth() > std::numeric_limits<int>::max())
            __builtin_trap();

        auto copy = *spec;
        copy.setFromBounds (bounds, parent);
    }

    if (! vice::BoundsSpec::parse (spec->toString()))
        __builtin_trap(); // the text form of valid bounds reads back

    return 0;
}
