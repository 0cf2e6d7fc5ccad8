#pragma once

#include "lube/model/EmptyType.h"

#include <cstdint>

namespace lube
{

/** A type that stores a signed 32-bit number and supports nothing else. */
class CustomDataType : public EmptyType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const CustomDataType& getInstance()
    {
        static const CustomDataType instance;
        return instance;
    }

    void copy (const ValueData& source, ValueData& target) const override { target.set<std::int32_t> (source.get<std::int32_t>()); }
    void destroy (ValueData&) const override {}

protected:
    CustomDataType() = default;
};

} // namespace lube
