#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of signed 32-bit integers. */
class Int32Type : public IntegralType<std::int32_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Int32Type& getInstance()
    {
        static const Int32Type instance;
        return instance;
    }

protected:
    Int32Type() = default;
};

} // namespace lube
