#pragma once

#include <atomic>
#include <cstdint>

namespace core
{

// Any thread. Each operation is one sequentially consistent read-modify-write (a full barrier) on a
// naturally aligned variable that every thread touches only through these operations.

/** Returns the new value. */
inline std::int32_t atomicIncrement (std::int32_t& variable) noexcept
{
    return ++std::atomic_ref<std::int32_t> (variable);
}

/** Returns the new value. */
inline std::int32_t atomicDecrement (std::int32_t& variable) noexcept
{
    return --std::atomic_ref<std::int32_t> (variable);
}

/** Returns the previous value. */
inline std::int32_t atomicExchange (std::int32_t& variable, std::int32_t newValue) noexcept
{
    return std::atomic_ref<std::int32_t> (variable).exchange (newValue);
}

/** Stores `desired` when the variable holds `expected`. Returns the value found, so the store
    happened exactly when the result equals `expected`. With expected == desired it is an atomic read. */
inline std::int32_t atomicCompareAndSwap (std::int32_t& variable, std::int32_t expected, std::int32_t desired) noexcept
{
    std::atomic_ref<std::int32_t> (variable).compare_exchange_strong (expected, desired);
    return expected;
}

/** As atomicCompareAndSwap, comparing bit patterns: 0.0f and -0.0f differ, and a NaN matches the
    same NaN. Returns the value the comparison was made against. */
inline float atomicCompareAndSwapFloat (float& variable, float expected, float desired) noexcept
{
    std::atomic_ref<float> (variable).compare_exchange_strong (expected, desired);
    return expected;
}

/** Returns the previous pointer. */
template <typename T>
T* atomicExchangePointer (T*& variable, T* newPointer) noexcept
{
    return std::atomic_ref<T*> (variable).exchange (newPointer);
}

} // namespace core
