#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of unsigned 64-bit integers. */
class Uint64Type : public IntegralType<std::uint64_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Uint64Type& getInstance()
    {
        static const Uint64Type instance;
        return instance;
    }

protected:
    Uint64Type() = default;
};

} // namespace lube
