/*
 * Describes the signal-processing operations as one X-macro list. A user defines X, expands
 * VSP_OPERATIONS and undefines X again; the helper macros stand for groups of entries that differ
 * in name or element type, and expand to further X calls. X is looked up where the list is
 * expanded, so none has to exist here. The parameter list serves declarations, the argument list
 * repeats its names in the same order for a forwarding call. VSP_ELEMENT_TYPES is different: its X
 * is a macro parameter, which lets it take VSP_MOVEMENT_OPERATIONS as an argument.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace vsp
{

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

} // namespace vsp

// The element types of the typed families, in dispatch-table order: X (Name, type).
#define VSP_ELEMENT_TYPES(X) \
    X (Int8, Int8) X (UInt8, UInt8) X (Int16, Int16) X (UInt16, UInt16) X (Int32, Int32) X (UInt32, UInt32) \
    X (Int64, Int64) X (UInt64, UInt64) X (Float, float) X (Double, double)

// The five data-movement operations of one element type.
#define VSP_MOVEMENT_OPERATIONS(Name, T)                                            \
    X (T*, allocate##Name, (std::size_t count, std::size_t alignment), (count, alignment)) \
    X (void, copy##Name, (T * dst, const T* src, std::size_t n), (dst, src, n))     \
    X (void, move##Name, (T * dst, const T* src, std::size_t n), (dst, src, n))     \
    X (void, set##Name, (T * dst, T value, std::size_t n), (dst, value, n))         \
    X (void, zero##Name, (T * dst, std::size_t n), (dst, n))

// Makes two entries, for example minFloat and maxFloat. The result is the return value, so empty
// input must return something too: the portable form gives 0. Bytes have no entry of this kind in
// the list, only minMaxUInt8.
#define VSP_EXTREME(Name, T)                                              \
    X (T, min##Name, (const T* src, std::size_t n), (src, n)) X (T, max##Name, (const T* src, std::size_t n), (src, n))
// Two results need two output pointers. The portable form writes neither of them when the input is
// empty or a pointer is null, so a caller that may pass an empty block sets both beforehand.
#define VSP_MIN_MAX(Name, T) X (void, minMax##Name, (const T* src, std::size_t n, T* min, T* max), (src, n, min, max))

// The portable forms declare dst and src restrict, so the buffers must not overlap, and dst must
// not equal src.
#define VSP_UNARY_FLOAT(name) X (void, name, (float* dst, const float* src, std::size_t n), (dst, src, n))
// T is both element and result type, so a float sum comes back as float even where it is gathered
// in double. In the portable set the plain name is the compensated sum and the name ending in 2
// the quick one; both share a signature and can be exchanged.
#define VSP_REDUCTION(name, T) X (T, name, (const T* src, std::size_t n), (src, n))
// The in-place form adds src to what dst holds, so dst must be filled before; the other form
// overwrites dst. Pasting on both sides of Name turns Int16 into addInt16InPlace. In the portable
// set Int16 saturates, while float and double add plainly.
#define VSP_ADD(Name, T)                                                         \
    X (void, add##Name##InPlace, (T * dst, const T* src, std::size_t n), (dst, src, n)) \
    X (void, add##Name, (T * dst, const T* a, const T* b, std::size_t n), (dst, a, b, n))
// n counts elements of T, except for swapBytes24InPlace: its T is a byte but n counts three-byte
// samples, so n = 2 touches 6 bytes. The reverse entries change the order of the elements, the
// swapBytes entries the order of the bytes inside each.
#define VSP_IN_PLACE(name, T) X (void, name, (T * data, std::size_t n), (data, n))
// One count applies to the whole block. The portable forms ignore a negative count and accept one
// beyond the width of T, which C++ itself leaves undefined.
#define VSP_SHIFT(name, T) X (void, name, (T * data, int bits, std::size_t n), (data, bits, n))
// The types are given in the order of the name, source first, while the parameters put dst first.
// C++ has no 24-bit type, so UInt8 stands in for it; n still counts samples, and that side needs 3
// * n bytes.
#define VSP_CONVERT(name, From, To) X (void, name, (To * dst, const From* src, std::size_t n), (dst, src, n))

/** Every operation of the signal-processing layer, in dispatch-table order:
    X (result, name, (parameters), (arguments)). The table, the public functions and each
    implementation are all made from this one list, so they cannot disagree. */
#define VSP_OPERATIONS                                                                                    \
    X (void*, allocate, (std::size_t bytes, std::size_t alignment), (bytes, alignment))                   \
    X (void, free, (void* pointer), (pointer))                                                            \
    VSP_ELEMENT_TYPES (VSP_MOVEMENT_OPERATIONS)                                                           \
    VSP_EXTREME (Int16, Int16) VSP_EXTREME (UInt16, UInt16) VSP_EXTREME (Int32, Int32)                    \
    VSP_EXTREME (UInt32, UInt32) VSP_EXTREME (Float, float) VSP_EXTREME (Double, double)                  \
    VSP_MIN_MAX (UInt8, UInt8) VSP_MIN_MAX (Int16, Int16) VSP_MIN_MAX (UInt16, UInt16)                    \
    VSP_MIN_MAX (Int32, Int32) VSP_MIN_MAX (UInt32, UInt32) VSP_MIN_MAX (Float, float)                    \
    VSP_MIN_MAX (Double, double)                                                                          \
    VSP_UNARY_FLOAT (absFloat) VSP_UNARY_FLOAT (minZeroFloat) VSP_UNARY_FLOAT (maxZeroFloat)              \
    VSP_UNARY_FLOAT (squareFloat) VSP_UNARY_FLOAT (sqrtFloat)                                             \
    X (void, scaleFloatInPlace, (float* data, float factor, std::size_t n), (data, factor, n))            \
    X (void, addScalarFloatInPlace, (float* data, float value, std::size_t n), (data, value, n))          \
    X (void, addScaledFloat, (float* dst, const float* src, float factor, std::size_t n), (dst, src, factor, n)) \
    X (void, multiplyFloat, (float* dst, const float* a, const float* b, std::size_t n), (dst, a, b, n))  \
    X (void, multiplyAddFloat, (float* dst, const float* a, const float* b, std::size_t n), (dst, a, b, n)) \
    VSP_REDUCTION (sumFloat, float) VSP_REDUCTION (sumFloat2, float)                                      \
    VSP_REDUCTION (meanFloat, float) VSP_REDUCTION (meanFloat2, float)                                    \
    VSP_REDUCTION (sumDouble, double) VSP_REDUCTION (sumDouble2, double)                                  \
    VSP_REDUCTION (meanDouble, double) VSP_REDUCTION (meanDouble2, double)                                \
    VSP_ADD (Int16, Int16) VSP_ADD (Float, float) VSP_ADD (Double, double)                                \
    VSP_IN_PLACE (reverse8, UInt8) VSP_IN_PLACE (reverse16, UInt16)                                       \
    VSP_IN_PLACE (reverse32, UInt32) VSP_IN_PLACE (reverse64, UInt64)                                     \
    VSP_IN_PLACE (swapBytes16InPlace, UInt16) VSP_IN_PLACE (swapBytes24InPlace, UInt8)                    \
    VSP_IN_PLACE (swapBytes32InPlace, UInt32) VSP_IN_PLACE (swapBytes64InPlace, UInt64)                   \
    VSP_SHIFT (shiftLeftUInt8InPlace, UInt8) VSP_SHIFT (shiftRightUInt8InPlace, UInt8)                    \
    VSP_SHIFT (shiftLeftInt16InPlace, Int16) VSP_SHIFT (shiftRightInt16InPlace, Int16)                    \
    VSP_SHIFT (shiftLeftUInt16InPlace, UInt16) VSP_SHIFT (shiftRightUInt16InPlace, UInt16)                \
    VSP_SHIFT (shiftLeftInt32InPlace, Int32) VSP_SHIFT (shiftRightInt32InPlace, Int32)                    \
    VSP_CONVERT (convertFloatToInt16, float, Int16) VSP_CONVERT (convertInt16ToFloat, Int16, float)       \
    VSP_CONVERT (convertFloatToInt32, float, Int32) VSP_CONVERT (convertInt32ToFloat, Int32, float)       \
    VSP_CONVERT (convertFloatToDouble, float, double) VSP_CONVERT (convertDoubleToFloat, double, float)   \
    VSP_CONVERT (convertUInt8ToFloat, UInt8, float) VSP_CONVERT (convertInt32ToInt16, Int32, Int16)       \
    VSP_CONVERT (convertInt24ToFloat, UInt8, float) VSP_CONVERT (convertFloatToInt24, float, UInt8)       \
    VSP_CONVERT (convertInt24ToInt32, UInt8, Int32) VSP_CONVERT (convertInt32ToInt24, Int32, UInt8)       \
    X (void, interleaveFloat, (float* dst, const float* const* channels, int numChannels, std::size_t frames), \
       (dst, channels, numChannels, frames))                                                              \
    X (void, deinterleaveFloat, (float* const* channels, const float* src, int numChannels, std::size_t frames), \
       (channels, src, numChannels, frames))                                                              \
    X (void, interleaveInt16ToFloat, (float* dst, const Int16* const* channels, int numChannels, std::size_t frames), \
       (dst, channels, numChannels, frames))                                                              \
    X (void, deinterleaveInt16ToFloat, (float* const* outputs, const Int16* src, int inputChannels, std::size_t frames), \
       (outputs, src, inputChannels, frames))                                                             \
    X (void, interleaveFloatToInt16, (Int16* dst, const float* const* channels, int numChannels, std::size_t frames), \
       (dst, channels, numChannels, frames))                                                              \
    X (void, deinterleaveFloatToInt16, (Int16* const* outputs, const float* src, int inputChannels, std::size_t frames), \
       (outputs, src, inputChannels, frames))                                                             \
    X (void, addDenormalNoise, (float* data, int numChannels, std::size_t frames), (data, numChannels, frames))
