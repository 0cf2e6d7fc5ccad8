#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace fx
{

/** One built-in preset of a mini effect: the bytes of its tweak sheet (not owned), its name and
    the options its host copies into its record of the running effect. */
struct FxPreset
{
    static constexpr int maxNameLength = 24;

    const char* data = nullptr;
    std::int32_t size = 0;
    /** Always NUL-terminated, even for a name of the full length. */
    char name[maxNameLength + 1] {};
    std::uint8_t hostOption1 = 0, hostOption2 = 0, available = 0;
    std::int32_t hostOption3 = 0;

    /** Fills the record; the name is cut to 24 bytes at a character boundary. */
    void set (const char* newData, std::int32_t newSize, const juce::String& newName, std::uint8_t option1,
              std::uint8_t option2, bool isAvailable, std::int32_t option3) noexcept;
    /** Zeroes the data, the size, the name, the options and the flag. */
    void clear() noexcept;
    juce::String getName() const { return juce::String::fromUTF8 (name); }

    /** What a lookup of a missing kind answers: no data, size 0, name "invalid". */
    static const FxPreset& invalid() noexcept;
};

} // namespace fx
