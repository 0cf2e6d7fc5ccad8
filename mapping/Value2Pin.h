#pragma once

#include "mapping/ValuePin.h"

#include <array>

namespace mapping
{

/** A pin holding a pair of values, first and second. */
template <typename T, typename Text>
class Value2Pin : public ValuePin<std::array<T, 2>, Text>
{
public:
    using Base = ValuePin<std::array<T, 2>, Text>;
    using Base::Base;
    using Base::get;

    /** Component 0 is the first value, 1 the second; any other reads 0. */
    T get (int component) const noexcept { return (component == 0 || component == 1) ? get()[(size_t) component] : T {}; }
    void set (T first, T second) { Base::set ({ first, second }); }
    void assign (T first, T second) { Base::assign ({ first, second }); }
};

} // namespace mapping
