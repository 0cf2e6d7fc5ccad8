#pragma once

#include "lube/model/NumericType.h"

namespace lube
{

/** The type of 64-bit floating-point numbers. */
class DoubleType : public NumericType<double>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const DoubleType& getInstance()
    {
        static const DoubleType instance;
        return instance;
    }

protected:
    DoubleType() = default;
};

} // namespace lube
