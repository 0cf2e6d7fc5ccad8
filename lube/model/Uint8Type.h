#pragma once

#include "lube/model/IntegralType.h"

namespace lube
{

/** The type of unsigned 8-bit integers. */
class Uint8Type : public IntegralType<std::uint8_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const Uint8Type& getInstance()
    {
        static const Uint8Type instance;
        return instance;
    }

protected:
    Uint8Type() = default;
};

} // namespace lube
