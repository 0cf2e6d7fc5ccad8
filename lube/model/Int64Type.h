#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of signed 64-bit integers. */
class Int64Type : public IntegralType<std::int64_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Int64Type& getInstance()
    {
        static const Int64Type instance;
        return instance;
    }

protected:
    Int64Type() = default;
};

} // namespace lube
