#pragma once

namespace core
{

/** No members: a base class and a default template argument where nothing is wanted. */
struct Empty
{
    Empty() noexcept = default;
    Empty (const Empty&) noexcept = default;
    Empty& operator= (const Empty&) noexcept { return *this; }
};

} // namespace core
