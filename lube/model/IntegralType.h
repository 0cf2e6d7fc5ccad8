#pragma once

#include "lube/model/NumericType.h"

namespace lube
{

/** Marks the numeric types of the integer widths. */
template <typename T>
class IntegralType : public NumericType<T>
{
protected:
    IntegralType() = default;
};

} // namespace lube
