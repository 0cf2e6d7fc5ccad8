#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of signed 16-bit integers. */
class Int16Type : public IntegralType<std::int16_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Int16Type& getInstance()
    {
        static const Int16Type instance;
        return instance;
    }

protected:
    Int16Type() = default;
};

} // namespace lube
