#pragma once

#include <cstdint>

namespace control
{

/** One component of a control address, typed by its role so that components cannot be mixed up.
    0 is unset, maximum - 1 the current instance ("@"), maximum every instance ("*"). */
template <typename Tag, typename Number, std::uint32_t maximumValue>
class ComponentIndex
{
public:
    using NumberType = Number;
    static constexpr std::uint32_t maximum = maximumValue;

    constexpr ComponentIndex() noexcept = default;
    constexpr explicit ComponentIndex (std::uint32_t n) noexcept : number ((Number) (n > maximum ? maximum : n)) {}

    constexpr operator Number() const noexcept { return number; }
    constexpr Number get() const noexcept { return number; }

    static constexpr ComponentIndex unset() noexcept   { return ComponentIndex (0); }
    static constexpr ComponentIndex current() noexcept { return ComponentIndex (maximum - 1); }
    static constexpr ComponentIndex all() noexcept     { return ComponentIndex (maximum); }

    constexpr bool isUnset() const noexcept    { return number == 0; }
    constexpr bool isCurrent() const noexcept  { return number == maximum - 1; }
    constexpr bool isAll() const noexcept      { return number == maximum; }
    constexpr bool isWildcard() const noexcept { return number >= maximum - 1; }
    constexpr bool isConcrete() const noexcept { return number != 0 && ! isWildcard(); }

private:
    Number number = 0;
};

struct ApplicationTag;
struct CategoryTag;
struct CommandTag;
struct ModifierTag;
struct RegisterTag;
struct FamilyTag;
struct DeviceTag;
struct GroupTag;
struct ControlTag;

using ApplicationIndex = ComponentIndex<ApplicationTag, std::uint32_t, 0xFFFFFFF>;
using CategoryIndex    = ComponentIndex<CategoryTag, std::uint8_t, 255>;
using CommandIndex     = ComponentIndex<CommandTag, std::uint8_t, 255>;
using ModifierIndex    = ComponentIndex<ModifierTag, std::uint8_t, 15>;
using RegisterIndex    = ComponentIndex<RegisterTag, std::uint8_t, 15>;
using FamilyIndex      = ComponentIndex<FamilyTag, std::uint8_t, 255>;
using DeviceIndex      = ComponentIndex<DeviceTag, std::uint8_t, 255>;
using GroupIndex       = ComponentIndex<GroupTag, std::uint8_t, 255>;
using ControlIndex     = ComponentIndex<ControlTag, std::uint16_t, 0xFFFF>;

} // namespace control
