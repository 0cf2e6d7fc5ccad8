#pragma once

#include "lube/model/NumericType.h"

namespace lube
{

/** The type of 32-bit floating-point numbers. */
class FloatType : public NumericType<float>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const FloatType& getInstance()
    {
        static const FloatType instance;
        return instance;
    }

protected:
    FloatType() = default;
};

} // namespace lube
