/*
 * Fills and clears preset records in place; failed lookups share one static record.
 */
#include "fx/fx/FxPreset.h"

#include <cstring>

namespace fx
{

void FxPreset::set (const char* newData, std::int32_t newSize, const juce::String& newName, std::uint8_t option1,
                    std::uint8_t option2, bool isAvailable, std::int32_t option3) noexcept
{
    data = newData;
    size = newSize;
    // Clears all 25 bytes; at most 24 are copied below, so the terminator survives.
    std::memset (name, 0, sizeof (name));
    // Cut where a whole character ends, so the stored name stays valid UTF-8.
    auto utf8 = newName.toUTF8();
    std::size_t length = 0;
    for (auto p = utf8; ! p.isEmpty(); ++p)
    {
        // Offset at which this character ends: a two-byte character starting at byte 23 would end
        // at 25, so it is dropped whole.
        const auto next = (std::size_t) (p.getAddress() - utf8.getAddress()) + juce::CharPointer_UTF8::getBytesRequiredFor (*p);
        if (next > (std::size_t) maxNameLength)
            break;
        length = next;
    }
    std::memcpy (name, utf8.getAddress(), length);
    hostOption1 = option1;
    hostOption2 = option2;
    available = isAvailable ? 1 : 0;
    hostOption3 = option3;
}

void FxPreset::clear() noexcept
{
    set (nullptr, 0, {}, 0, 0, false, 0);
}

const FxPreset& FxPreset::invalid() noexcept
{
    static const FxPreset preset = [] {
        FxPreset p;
        std::memcpy (p.name, "invalid", 8);
        return p;
    }();
    return preset;
}

} // namespace fx
