#pragma once

#include "base/core/Ref.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <type_traits>

namespace lube
{

class TokenStreamInternals;

/** Text forms of the native kinds, shared by the builtin types and the ranges. What the writers
    produce, the readers read back as the same value: floats and doubles are written in the
    shortest fixed notation that reads back exactly. Non-finite numbers have no form in the value
    syntax: they are written as "nan", "inf" and "-inf", which the readers refuse.
    The readers peek first and consume nothing when the next token is not of an accepted kind; a
    number token whose value the kind cannot hold is consumed and refused (never wrapped or
    clamped). On false the out-parameter is unchanged. Any thread (one stream per thread). */
namespace builtin_text
{

juce::String write (std::int64_t number);
juce::String write (std::uint64_t number);
juce::String write (float number);
juce::String write (double number);
juce::String write (bool state);

/** Integers accept the decimal integer token only. */
bool readSigned (core::Ref<TokenStreamInternals>& tokens, std::int64_t low, std::int64_t high, std::int64_t& result);
bool readUnsigned (core::Ref<TokenStreamInternals>& tokens, std::uint64_t high, std::uint64_t& result);

/** Floats accept the real token only; doubles the real or the integer token. */
bool read (core::Ref<TokenStreamInternals>& tokens, float& result);
bool read (core::Ref<TokenStreamInternals>& tokens, double& result);
bool read (core::Ref<TokenStreamInternals>& tokens, bool& result);

/** Reads an integer token into any integral T within T's range. */
template <typename T>
bool readInteger (core::Ref<TokenStreamInternals>& tokens, T& result)
{
    static_assert (std::is_integral_v<T> && ! std::is_same_v<T, bool>);

    if constexpr (std::is_signed_v<T>)
    {
        std::int64_t number = 0;
        if (! readSigned (tokens, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), number))
            return false;
        result = (T) number;
    }
    else
    {
        std::uint64_t number = 0;
        if (! readUnsigned (tokens, std::numeric_limits<T>::max(), number))
            return false;
        result = (T) number;
    }

    return true;
}

/** The text of any native kind, as its builtin type writes it. */
template <typename T>
juce::String writeNative (T native)
{
    if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>)
        return write (native);
    else if constexpr (std::is_signed_v<T>)
        return write ((std::int64_t) native);
    else
        return write ((std::uint64_t) native);
}

/** Reads any native kind as its builtin type reads it. */
template <typename T>
bool readNative (core::Ref<TokenStreamInternals>& tokens, T& result)
{
    if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>)
        return read (tokens, result);
    else
        return readInteger (tokens, result);
}

} // namespace builtin_text

} // namespace lube
