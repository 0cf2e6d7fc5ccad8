#pragma once

#include <cstdint>

namespace lube
{

/** How a surface lays out its content. The values belong to the surfaces that read them. A plain
    value; any thread. */
class LayoutMode
{
public:
    constexpr LayoutMode() noexcept = default;
    constexpr explicit LayoutMode (int32_t v) noexcept : value (v) {}

    constexpr int32_t getValue() const noexcept { return value; }
    constexpr bool operator!= (const LayoutMode& other) const noexcept { return value != other.value; }
    constexpr bool operator== (const LayoutMode& other) const noexcept { return value == other.value; }

private:
    int32_t value = 1;
};

} // namespace lube
