#pragma once

#include "lube/model/BuiltinText.h"
#include "lube/model/EmptyType.h"

#include <cmath>
#include <type_traits>

namespace lube
{

/** A type that stores a native T in the value's data block, with T's order and text form. */
template <typename T>
class BuiltinType : public EmptyType
{
public:
    void copy (const ValueData& source, ValueData& target) const override { target.set<T> (source.get<T>()); }
    void destroy (ValueData&) const override {}

    bool isComparable() const override { return true; }
    bool areComparable (const ValueData& a, const ValueData& b) const override { return a.is<T>() && b.is<T>(); }
    int compare (const ValueData& a, const ValueData& b) const override { return compareNative (a.get<T>(), b.get<T>()); }

    bool isSerializable() const override { return true; }
    juce::String toText (const ValueData& payload) const override { return builtin_text::writeNative (payload.get<T>()); }

    bool fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const override
    {
        T native {};

        if (! builtin_text::readNative (tokens, native))
            return false;

        payload.set<T> (native);
        return true;
    }

    static T get (const ValueData& payload) noexcept { return payload.get<T>(); }
    static void set (ValueData& payload, T native) noexcept { payload.set<T> (native); }

    /** A strict weak order for every T: a NaN is before every number and equal to another NaN. */
    static int compareNative (T a, T b) noexcept
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            const bool aNaN = std::isnan (a), bNaN = std::isnan (b);

            if (aNaN || bNaN)
                return aNaN && bNaN ? 0 : (aNaN ? -1 : 1);
        }

        if constexpr (std::is_integral_v<T> && sizeof (T) < sizeof (int))
            return (int) a - (int) b;
        else
            return a < b ? -1 : (b < a ? 1 : 0);
    }

protected:
    BuiltinType() = default;
};

} // namespace lube
