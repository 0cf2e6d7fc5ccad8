#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of signed 8-bit integers. */
class Int8Type : public IntegralType<std::int8_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Int8Type& getInstance()
    {
        static const Int8Type instance;
        return instance;
    }

protected:
    Int8Type() = default;
};

} // namespace lube
