#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of unsigned 16-bit integers. */
class Uint16Type : public IntegralType<std::uint16_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Uint16Type& getInstance()
    {
        static const Uint16Type instance;
        return instance;
    }

protected:
    Uint16Type() = default;
};

} // namespace lube
