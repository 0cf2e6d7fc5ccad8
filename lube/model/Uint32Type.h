#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of unsigned 32-bit integers. */
class Uint32Type : public IntegralType<std::uint32_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Uint32Type& getInstance()
    {
        static const Uint32Type instance;
        return instance;
    }

protected:
    Uint32Type() = default;
};

} // namespace lube
