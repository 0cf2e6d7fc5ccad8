/*
 * Implements the operations of VSP_OPERATIONS without processor-specific code and enters their
 * addresses in a dispatch table. The named functions are thin: each picks a template from the
 * unnamed namespaces and passes it a lambda or an element type, so the guards, the loop and the
 * overlap rule for one shape of loop live in one place. A null buffer or a zero count does
 * nothing, or returns zero where there is a result. The functions keep no state between calls, and
 * only the allocate family takes memory.
 */
#include "fx/vsp/DispatchTable.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

// The portable implementation: plain loops over restrict-qualified buffers, which this file's
// -O3 turns into the processor's vector instructions. Floating-point rules stay strict (no
// -ffast-math): results match element by element whatever the vector width.
namespace vsp::portable
{

namespace
{
// The guard shared by the loops. It looks at one pointer only, so functions with more buffers test
// the others themselves.
template <typename T>
bool isEmpty (const T* pointer, std::size_t n) noexcept
{
    return pointer == nullptr || n == 0;
}

bool isPowerOfTwo (std::size_t value) noexcept
{
    // Subtracting 1 flips the lowest set bit and those below it: 16 & 15 is 0, but 24 & 23 is 16.
    // Zero would pass that test, so it is excluded first.
    return value != 0 && (value & (value - 1)) == 0;
}

/** Rounds to the nearest integer, halves away from zero, clamped to I's range; NaN gives 0. */
template <typename I>
I roundTiesAway (double value) noexcept
{
    // NaN compares false with both bounds, so clamp would let it through, and casting it to an
    // integer is undefined.
    if (std::isnan (value))
        return 0;
    const auto low = (double) std::numeric_limits<I>::min(), high = (double) std::numeric_limits<I>::max();
    return (I) std::clamp (std::round (value), low, high);
}

/** Rounds to the nearest integer, halves to even, clamped to I's range; NaN gives 0. */
template <typename I>
I roundTiesEven (double value) noexcept
{
    // With the default mode 2.5 gives 2 and 3.5 gives 4, so halves do not push a signal to one
    // side.
    if (std::isnan (value))
        return 0;
    const auto low = (double) std::numeric_limits<I>::min(), high = (double) std::numeric_limits<I>::max();
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    return (I) std::clamp (std::nearbyint (value), low, high);
}

// The 24-bit range, -2^23 to 2^23 - 1.
constexpr std::int32_t int24Low = -8388608, int24High = 8388607;

std::int32_t readInt24 (const UInt8* bytes) noexcept
{
    // Lowest byte first, whatever the byte order of the processor.
    const auto raw = (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16);
    // Moves bit 23 into the sign bit and shifts back arithmetically, which copies it over the top
    // byte: FF FF FF becomes 0xFFFFFF00, that is -256, and then -1.
    return (std::int32_t) (raw << 8) >> 8;
}

// Drops the top byte without a range test, so callers clamp first: 8388608 would read back as
// -8388608.
void writeInt24 (UInt8* bytes, std::int32_t value) noexcept
{
    const auto raw = (std::uint32_t) value;
    bytes[0] = (UInt8) raw;
    bytes[1] = (UInt8) (raw >> 8);
    bytes[2] = (UInt8) (raw >> 16);
}

template <typename T>
T* allocateElements (std::size_t count, std::size_t alignment) noexcept;
} // namespace

void* allocate (std::size_t bytes, std::size_t alignment)
{
    // With bytes below half the range and alignment at most the other half, the sum in the
    // rounding below cannot wrap around.
    if (! isPowerOfTwo (alignment) || bytes > std::numeric_limits<std::size_t>::max() / 2)
        return nullptr;
    // Raises small alignments to the pointer size; the larger of two powers of two is still one.
    // With alignment 64, a request for 100 bytes is rounded to 128, and one for 0 bytes to 64, so
    // an empty request still gets a block of its own.
    alignment = std::max (alignment, sizeof (void*));
    // aligned_alloc wants a size that is a multiple of the alignment.
    const auto rounded = (std::max (bytes, (std::size_t) 1) + alignment - 1) / alignment * alignment;
    return std::aligned_alloc (alignment, rounded);
}

void free (void* pointer)
{
    // The qualification matters: a plain free would find this function itself and recurse without
    // end.
    std::free (pointer);
}

namespace
{
template <typename T>
T* allocateElements (std::size_t count, std::size_t alignment) noexcept
{
    // Checked before multiplying: 2^61 doubles would wrap to 0 bytes and come back as a tiny block
    // that looks valid.
    if (count > std::numeric_limits<std::size_t>::max() / sizeof (T))
        return nullptr;
    // The memory is raw: nothing is set to zero, and it goes back through free, not delete.
    return static_cast<T*> (allocate (count * sizeof (T), alignment));
}

// For separate buffers. Ranges that overlap in part need moveElements, since memcpy leaves that
// case undefined.
template <typename T>
void copyElements (T* dst, const T* src, std::size_t n) noexcept
{
    // A copy onto itself (a nested bypass copies its scratch into the same scratch) is nothing.
    if (! isEmpty (dst, n) && src != nullptr && src != dst)
        std::memcpy (dst, src, n * sizeof (T));
}

template <typename T>
void moveElements (T* dst, const T* src, std::size_t n) noexcept
{
    if (! isEmpty (dst, n) && src != nullptr)
        std::memmove (dst, src, n * sizeof (T));
}

template <typename T>
void setElements (T* __restrict dst, T value, std::size_t n) noexcept
{
    if (! isEmpty (dst, n))
        std::fill_n (dst, n, value);
}

template <typename T>
void zeroElements (T* dst, std::size_t n) noexcept
{
    // T {} is zero for each element type, positive zero for the floating-point ones.
    setElements (dst, T {}, n);
}

// Returns the element for which better holds against those before it. Comparisons with NaN are
// false, so a NaN counts only in first place: {NaN, 1} gives NaN, {1, NaN} gives 1.
template <typename T, typename Better>
T extreme (const T* src, std::size_t n, Better better) noexcept
{
    if (isEmpty (src, n))
        return T {};
    // The first of equal extremes wins: only a strictly better element replaces it.
    auto best = src[0];
    for (std::size_t i = 1; i < n; ++i)
        if (better (src[i], best))
            best = src[i];
    return best;
}

template <typename T>
T smallest (const T* src, std::size_t n) noexcept
{
    return extreme (src, n, [] (T a, T b) { return a < b; });
}

template <typename T>
T largest (const T* src, std::size_t n) noexcept
{
    return extreme (src, n, [] (T a, T b) { return a > b; });
}

template <typename T>
void minMaxElements (const T* src, std::size_t n, T* min, T* max) noexcept
{
    // The outputs stay as they were on empty input. Two passes follow, and min is written before
    // the second one reads src, so min must not point into src.
    if (isEmpty (src, n) || min == nullptr || max == nullptr)
        return;
    *min = smallest (src, n);
    *max = largest (src, n);
}

// Restrict promises the compiler that dst and src are apart, which spares it overlap tests when
// vectorising. Work on a single buffer goes through mapFloatInPlace.
template <typename Function>
void mapFloat (float* __restrict dst, const float* __restrict src, std::size_t n, Function function) noexcept
{
    if (isEmpty (dst, n) || src == nullptr)
        return;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = function (src[i]);
}

template <typename Function>
void mapFloatInPlace (float* data, std::size_t n, Function function) noexcept
{
    if (isEmpty (data, n))
        return;
    for (std::size_t i = 0; i < n; ++i)
        data[i] = function (data[i]);
}

// The function gets the old dst value as well, so one loop serves both overwriting and
// accumulating. The pointers are not restrict: dst may be the same buffer as a or b, because
// element i is read before it is written. A buffer shifted against dst would read results already
// written.
template <typename T, typename Function>
void combine (T* dst, const T* a, const T* b, std::size_t n, Function function) noexcept
{
    if (isEmpty (dst, n) || a == nullptr || b == nullptr)
        return;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = function (dst[i], a[i], b[i]);
}

/** A sum in double precision, the accurate form. */
template <typename T>
T accurateSum (const T* src, std::size_t n) noexcept
{
    if (isEmpty (src, n))
        return T {};
    double sum = 0.0, compensation = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Kahan summation: doubles lose little, and floats summed in double lose nothing here.
        const auto y = (double) src[i] - compensation;
        // When sum is large, the low digits of y are lost here.
        const auto t = sum + y;
        // t - sum is what really arrived, and subtracting y leaves the error with its sign. With
        // sum 2^53 and y = 1, t stays 2^53 and compensation becomes -1; the next 1 then enters as
        // 2 and the sum reaches 2^53 + 2. Relaxed floating-point rules could simplify this line to
        // zero.
        compensation = (t - sum) - y;
        sum = t;
    }
    return (T) sum;
}

/** Eight interleaved partial sums: the loop vectorises without reassociation by the compiler. */
template <typename T>
T fastSum (const T* src, std::size_t n) noexcept
{
    if (isEmpty (src, n))
        return T {};
    constexpr std::size_t lanes = 8;
    // The lanes are in T, so float sums round at each step and may differ from accurateSum in the
    // last digits.
    T partial[lanes] {};
    std::size_t i = 0;
    // Takes whole groups of eight only: with n = 19 it runs twice and leaves 3 elements for the
    // loop at the end.
    for (; i + lanes <= n; i += lanes)
        for (std::size_t lane = 0; lane < lanes; ++lane)
            partial[lane] += src[i + lane];
    T sum {};
    for (auto value : partial)
        sum += value;
    for (; i < n; ++i)
        sum += src[i];
    return sum;
}

template <typename T>
T mean (T sum, std::size_t n) noexcept
{
    // Without the test an empty block would divide 0 by 0 and return NaN.
    return n == 0 ? T {} : (T) (sum / (T) n);
}

Int16 saturatedSum (Int16 a, Int16 b) noexcept
{
    // Added as int, where two 16-bit values cannot overflow: 30000 + 10000 is 40000 and is held at
    // 32767 instead of wrapping to a negative value.
    return (Int16) std::clamp ((int) a + (int) b, -32768, 32767);
}

template <typename T>
void reverseElements (T* data, std::size_t n) noexcept
{
    if (! isEmpty (data, n))
        std::reverse (data, data + n);
}

template <typename T>
void swapEachElement (T* data, std::size_t n) noexcept
{
    if (isEmpty (data, n))
        return;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Works on a copy, seen as bytes, which the aliasing rules allow for any type: 0x1234
        // becomes 0x3412.
        auto value = data[i];
        auto* bytes = reinterpret_cast<UInt8*> (&value);
        std::reverse (bytes, bytes + sizeof (T));
        data[i] = value;
    }
}

template <typename T>
void shiftLeft (T* data, int bits, std::size_t n) noexcept
{
    if (isEmpty (data, n) || bits < 0)
        return;
    using Unsigned = std::make_unsigned_t<T>;
    constexpr int width = (int) sizeof (T) * 8;
    // Shifted as unsigned, so a negative value does not reach the shift, and cut back to the width
    // of T: 0xF0 shifted by 1 in UInt8 is 0x1E0 and leaves 0xE0. Counts of the width or more are
    // undefined in C++, hence the separate zero.
    for (std::size_t i = 0; i < n; ++i)
        data[i] = bits >= width ? T {} : (T) (Unsigned) ((Unsigned) data[i] << bits);
}

/** Arithmetic for signed types, logical for unsigned ones. */
template <typename T>
void shiftRight (T* data, int bits, std::size_t n) noexcept
{
    if (isEmpty (data, n) || bits < 0)
        return;
    constexpr int width = (int) sizeof (T) * 8;
    // Holding the count at width - 1 leaves only copies of the sign for signed types: -5 shifted
    // by 40 gives -1, and 5 gives 0. Unsigned types get their zero in the loop.
    const auto shift = std::min (bits, width - 1);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = (bits >= width && std::is_unsigned_v<T>) ? T {} : (T) (data[i] >> shift);
}

// mapFloat for two different types; the buffers must not overlap here either.
template <typename From, typename To, typename Function>
void convert (To* __restrict dst, const From* __restrict src, std::size_t n, Function function) noexcept
{
    if (isEmpty (dst, n) || src == nullptr)
        return;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = function (src[i]);
}

// Full scale of 16, 24 and 32 bits. As powers of two they change only the exponent, so scaling a
// sample in double adds no rounding error.
constexpr double twoTo15 = 32768.0, twoTo23 = 8388608.0, twoTo31 = 2147483648.0;

// Frame f of channel c lands at f * numChannels + c, so in stereo the second channel of frame 3 is
// element 7. A null channel is skipped and its places in dst keep their old contents; a caller
// that wants silence there clears dst first.
template <typename Out, typename In, typename Convert>
void interleave (Out* dst, const In* const* channels, int numChannels, std::size_t frames, Convert conversion) noexcept
{
    if (isEmpty (dst, frames) || channels == nullptr || numChannels <= 0)
        return;
    const auto stride = (std::size_t) numChannels;
    for (std::size_t c = 0; c < stride; ++c)
        if (channels[c] != nullptr)
            for (std::size_t f = 0; f < frames; ++f)
                dst[f * stride + c] = conversion (channels[c][f]);
}

// The list must end with a null pointer, since nothing else bounds the search. A list that starts
// with null has no outputs.
template <typename Out>
std::size_t countOutputs (Out* const* outputs) noexcept
{
    std::size_t count = 0;
    while (outputs[count] != nullptr)
        ++count;
    return count;
}

/** Distributes interleaved input over a null-terminated output list: mono goes to every output,
    stereo to one output is averaged, more outputs than inputs repeat the last input channel, and
    fewer outputs than inputs keep the first ones. */
template <typename Out, typename In, typename Convert>
void deinterleaveAdapting (Out* const* outputs, const In* src, int inputChannels, std::size_t frames, Convert conversion) noexcept
{
    if (outputs == nullptr || isEmpty (src, frames) || inputChannels <= 0)
        return;
    const auto count = countOutputs (outputs);
    const auto stride = (std::size_t) inputChannels;
    for (std::size_t o = 0; o < count; ++o)
    {
        auto* out = outputs[o];
        if (stride == 2 && count == 1)
        {
            // The mean is taken in double and converted once, so two samples of 32767 do not
            // overflow and the result is rounded a single time.
            for (std::size_t f = 0; f < frames; ++f)
                out[f] = conversion (((double) src[f * 2] + (double) src[f * 2 + 1]) * 0.5);
            continue;
        }
        // Stereo into four outputs reads inputs 0, 1, 1, 1; mono always reads 0; six inputs into
        // two outputs read 0 and 1.
        const auto input = std::min (o, stride - 1);
        for (std::size_t f = 0; f < frames; ++f)
            out[f] = conversion ((double) src[f * stride + input]);
    }
}
} // namespace

// The names and signatures must match VSP_MOVEMENT_OPERATIONS. Only allocateElements needs T
// spelled out, because its arguments do not mention the type.
#define VSP_PORTABLE_MOVEMENT(Name, T)                                                                    \
    T* allocate##Name (std::size_t count, std::size_t alignment) { return allocateElements<T> (count, alignment); } \
    void copy##Name (T* dst, const T* src, std::size_t n) { copyElements (dst, src, n); }                 \
    void move##Name (T* dst, const T* src, std::size_t n) { moveElements (dst, src, n); }                 \
    void set##Name (T* dst, T value, std::size_t n) { setElements (dst, value, n); }                      \
    void zero##Name (T* dst, std::size_t n) { zeroElements (dst, n); }
// Walks the same type list as the table, so a type added there gets its five functions here as
// well.
VSP_ELEMENT_TYPES (VSP_PORTABLE_MOVEMENT)
#undef VSP_PORTABLE_MOVEMENT

#define VSP_PORTABLE_EXTREMES(Name, T)                                      \
    T min##Name (const T* src, std::size_t n) { return smallest (src, n); } \
    T max##Name (const T* src, std::size_t n) { return largest (src, n); }
#define VSP_PORTABLE_MIN_MAX(Name, T) \
    void minMax##Name (const T* src, std::size_t n, T* min, T* max) { minMaxElements (src, n, min, max); }
VSP_PORTABLE_EXTREMES (Int16, Int16)
VSP_PORTABLE_EXTREMES (UInt16, UInt16)
VSP_PORTABLE_EXTREMES (Int32, Int32)
VSP_PORTABLE_EXTREMES (UInt32, UInt32)
VSP_PORTABLE_EXTREMES (Float, float)
VSP_PORTABLE_EXTREMES (Double, double)
VSP_PORTABLE_MIN_MAX (UInt8, UInt8)
VSP_PORTABLE_MIN_MAX (Int16, Int16)
VSP_PORTABLE_MIN_MAX (UInt16, UInt16)
VSP_PORTABLE_MIN_MAX (Int32, Int32)
VSP_PORTABLE_MIN_MAX (UInt32, UInt32)
VSP_PORTABLE_MIN_MAX (Float, float)
VSP_PORTABLE_MIN_MAX (Double, double)
#undef VSP_PORTABLE_MIN_MAX
#undef VSP_PORTABLE_EXTREMES

void absFloat (float* dst, const float* src, std::size_t n) { mapFloat (dst, src, n, [] (float x) { return std::abs (x); }); }
// A NaN fails the comparison and becomes 0, here and in maxZeroFloat.
void minZeroFloat (float* dst, const float* src, std::size_t n) { mapFloat (dst, src, n, [] (float x) { return x <= 0.0f ? x : 0.0f; }); }
void maxZeroFloat (float* dst, const float* src, std::size_t n) { mapFloat (dst, src, n, [] (float x) { return x >= 0.0f ? x : 0.0f; }); }
void squareFloat (float* dst, const float* src, std::size_t n) { mapFloat (dst, src, n, [] (float x) { return x * x; }); }
// Negative input gives NaN, as std::sqrt does.
void sqrtFloat (float* dst, const float* src, std::size_t n) { mapFloat (dst, src, n, [] (float x) { return std::sqrt (x); }); }

void scaleFloatInPlace (float* data, float factor, std::size_t n)
{
    mapFloatInPlace (data, n, [factor] (float x) { return x * factor; });
}

void addScalarFloatInPlace (float* data, float value, std::size_t n)
{
    mapFloatInPlace (data, n, [value] (float x) { return x + value; });
}

void addScaledFloat (float* dst, const float* src, float factor, std::size_t n)
{
    // combine wants two sources, so src is passed twice and the second value is ignored.
    combine (dst, src, src, n, [factor] (float d, float s, float) { return d + s * factor; });
}

void multiplyFloat (float* dst, const float* a, const float* b, std::size_t n)
{
    combine (dst, a, b, n, [] (float, float x, float y) { return x * y; });
}

void multiplyAddFloat (float* dst, const float* a, const float* b, std::size_t n)
{
    // Accumulates into dst, which must therefore hold valid values before; multiplyFloat
    // overwrites it.
    combine (dst, a, b, n, [] (float d, float x, float y) { return d + x * y; });
}

float sumFloat (const float* src, std::size_t n) { return accurateSum (src, n); }
float sumFloat2 (const float* src, std::size_t n) { return fastSum (src, n); }
// The sum is narrowed to float before the division, so the mean is rounded twice.
float meanFloat (const float* src, std::size_t n) { return mean (sumFloat (src, n), n); }
float meanFloat2 (const float* src, std::size_t n) { return mean (sumFloat2 (src, n), n); }
double sumDouble (const double* src, std::size_t n) { return accurateSum (src, n); }
double sumDouble2 (const double* src, std::size_t n) { return fastSum (src, n); }
double meanDouble (const double* src, std::size_t n) { return mean (sumDouble (src, n), n); }
double meanDouble2 (const double* src, std::size_t n) { return mean (sumDouble2 (src, n), n); }

// Int16 has its own pair because the plain sum of the macro below would be narrowed without
// saturating.
void addInt16InPlace (Int16* dst, const Int16* src, std::size_t n)
{
    combine (dst, src, src, n, [] (Int16 d, Int16 s, Int16) { return saturatedSum (d, s); });
}

void addInt16 (Int16* dst, const Int16* a, const Int16* b, std::size_t n)
{
    combine (dst, a, b, n, [] (Int16, Int16 x, Int16 y) { return saturatedSum (x, y); });
}

#define VSP_PORTABLE_ADD(Name, T)                                                                          \
    void add##Name##InPlace (T* dst, const T* src, std::size_t n)                                          \
    {                                                                                                      \
        combine (dst, src, src, n, [] (T d, T s, T) { return d + s; });                                    \
    }                                                                                                      \
    void add##Name (T* dst, const T* a, const T* b, std::size_t n)                                         \
    {                                                                                                      \
        combine (dst, a, b, n, [] (T, T x, T y) { return x + y; });                                        \
    }
VSP_PORTABLE_ADD (Float, float)
VSP_PORTABLE_ADD (Double, double)
#undef VSP_PORTABLE_ADD

void reverse8 (UInt8* data, std::size_t n) { reverseElements (data, n); }
void reverse16 (UInt16* data, std::size_t n) { reverseElements (data, n); }
void reverse32 (UInt32* data, std::size_t n) { reverseElements (data, n); }
void reverse64 (UInt64* data, std::size_t n) { reverseElements (data, n); }
// The number of bytes to turn follows from the element type.
void swapBytes16InPlace (UInt16* data, std::size_t n) { swapEachElement (data, n); }
void swapBytes32InPlace (UInt32* data, std::size_t n) { swapEachElement (data, n); }
void swapBytes64InPlace (UInt64* data, std::size_t n) { swapEachElement (data, n); }

void swapBytes24InPlace (UInt8* data, std::size_t n)
{
    if (isEmpty (data, n))
        return;
    // Exchanges the outer bytes of each sample; the middle one stays in place.
    for (std::size_t i = 0; i < n; ++i)
        std::swap (data[i * 3], data[i * 3 + 2]);
}

void shiftLeftUInt8InPlace (UInt8* data, int bits, std::size_t n) { shiftLeft (data, bits, n); }
// Right shifts depend on the signedness of the element: 0x80 shifted by 1 gives 0x40 here, while a
// negative Int16 stays negative.
void shiftRightUInt8InPlace (UInt8* data, int bits, std::size_t n) { shiftRight (data, bits, n); }
void shiftLeftInt16InPlace (Int16* data, int bits, std::size_t n) { shiftLeft (data, bits, n); }
void shiftRightInt16InPlace (Int16* data, int bits, std::size_t n) { shiftRight (data, bits, n); }
void shiftLeftUInt16InPlace (UInt16* data, int bits, std::size_t n) { shiftLeft (data, bits, n); }
void shiftRightUInt16InPlace (UInt16* data, int bits, std::size_t n) { shiftRight (data, bits, n); }
void shiftLeftInt32InPlace (Int32* data, int bits, std::size_t n) { shiftLeft (data, bits, n); }
void shiftRightInt32InPlace (Int32* data, int bits, std::size_t n) { shiftRight (data, bits, n); }

void convertFloatToInt16 (Int16* dst, const float* src, std::size_t n)
{
    // The product is formed in double. 1.0 scales to 32768 and is held at 32767, while -1.0
    // reaches -32768 exactly.
    convert (dst, src, n, [] (float x) { return roundTiesAway<Int16> (x * twoTo15); });
}

void convertInt16ToFloat (float* dst, const Int16* src, std::size_t n)
{
    // 16 bits fit the 24-bit significand of a float, so the result is exact and
    // convertFloatToInt16 returns the same sample.
    convert (dst, src, n, [] (Int16 x) { return (float) (x / twoTo15); });
}

void convertFloatToInt32 (Int32* dst, const float* src, std::size_t n)
{
    convert (dst, src, n, [] (float x) { return roundTiesAway<Int32> (x * twoTo31); });
}

void convertInt32ToFloat (float* dst, const Int32* src, std::size_t n)
{
    // A float cannot hold all 32 bits: 2147483647 becomes 1.0, which convertFloatToInt32 saturates
    // back to 2147483647, but other large values may return changed in their low bits.
    convert (dst, src, n, [] (Int32 x) { return (float) (x / twoTo31); });
}

void convertFloatToDouble (double* dst, const float* src, std::size_t n)
{
    convert (dst, src, n, [] (float x) { return (double) x; });
}

void convertDoubleToFloat (float* dst, const double* src, std::size_t n)
{
    // Static, because std::clamp takes it by reference and a lambda without captures cannot refer
    // to a local variable that way.
    static constexpr auto largestFloat = (double) std::numeric_limits<float>::max();
    // Values beyond the float range, infinities included, become the largest finite float of their
    // sign; NaN stays NaN.
    convert (dst, src, n, [] (double x) { return (float) (std::isnan (x) ? x : std::clamp (x, -largestFloat, largestFloat)); });
}

void convertUInt8ToFloat (float* dst, const UInt8* src, std::size_t n)
{
    // Not scaled: 0 to 255 stay 0.0 to 255.0.
    convert (dst, src, n, [] (UInt8 x) { return (float) x; });
}

void convertInt32ToInt16 (Int16* dst, const Int32* src, std::size_t n)
{
    // Keeps the upper 16 bits, rounded: 32768 is 0.5 and gives 0, 98304 is 1.5 and gives 2. The
    // largest input rounds to 32768 and needs the clamp.
    convert (dst, src, n, [] (Int32 x) { return roundTiesEven<Int16> (x / 65536.0); });
}

void convertInt24ToFloat (float* dst, const UInt8* src, std::size_t n)
{
    if (isEmpty (dst, n) || src == nullptr)
        return;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = (float) (readInt24 (src + i * 3) / twoTo23);
}

void convertFloatToInt24 (UInt8* dst, const float* src, std::size_t n)
{
    if (isEmpty (dst, n) || src == nullptr)
        return;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Halves round away from zero, as in convertFloatToInt16. The clamp comes before the cast
        // to integer, so 1.0 ends at 8388607 and infinities are held too.
        const auto scaled = std::isnan (src[i]) ? 0.0 : std::clamp (std::round (src[i] * twoTo23), (double) int24Low, (double) int24High);
        writeInt24 (dst + i * 3, (std::int32_t) scaled);
    }
}

// Keeps the value and does not scale it to 32-bit full scale: the results lie between -8388608 and
// 8388607.
void convertInt24ToInt32 (Int32* dst, const UInt8* src, std::size_t n)
{
    if (isEmpty (dst, n) || src == nullptr)
        return;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = readInt24 (src + i * 3);
}

void convertInt32ToInt24 (UInt8* dst, const Int32* src, std::size_t n)
{
    // The inverse of convertInt24ToInt32: the value itself, saturated to the 24-bit range.
    if (isEmpty (dst, n) || src == nullptr)
        return;
    // Clamped rather than cut, since writeInt24 would wrap: 10000000 becomes 8388607.
    for (std::size_t i = 0; i < n; ++i)
        writeInt24 (dst + i * 3, std::clamp (src[i], int24Low, int24High));
}

void interleaveFloat (float* dst, const float* const* channels, int numChannels, std::size_t frames)
{
    interleave (dst, channels, numChannels, frames, [] (float x) { return x; });
}

// numChannels gives the length of the list here, and a null entry only skips its channel. In the
// two 16-bit forms below null ends the list and the count describes the input.
void deinterleaveFloat (float* const* channels, const float* src, int numChannels, std::size_t frames)
{
    if (channels == nullptr || isEmpty (src, frames) || numChannels <= 0)
        return;
    const auto stride = (std::size_t) numChannels;
    for (std::size_t c = 0; c < stride; ++c)
        if (channels[c] != nullptr)
            for (std::size_t f = 0; f < frames; ++f)
                channels[c][f] = src[f * stride + c];
}

void interleaveInt16ToFloat (float* dst, const Int16* const* channels, int numChannels, std::size_t frames)
{
    interleave (dst, channels, numChannels, frames, [] (Int16 x) { return (float) (x / twoTo15); });
}

void deinterleaveInt16ToFloat (float* const* outputs, const Int16* src, int inputChannels, std::size_t frames)
{
    // The value arrives as double, possibly a mean of two samples such as 0.5, and is scaled
    // without rounding it to a whole sample first.
    deinterleaveAdapting (outputs, src, inputChannels, frames, [] (double x) { return (float) (x / twoTo15); });
}

void interleaveFloatToInt16 (Int16* dst, const float* const* channels, int numChannels, std::size_t frames)
{
    // Rounds halves to even, unlike convertFloatToInt16: an input of 0.5 / 32768 gives 0 here and
    // 1 there.
    interleave (dst, channels, numChannels, frames, [] (float x) { return roundTiesEven<Int16> (x * twoTo15); });
}

void deinterleaveFloatToInt16 (Int16* const* outputs, const float* src, int inputChannels, std::size_t frames)
{
    deinterleaveAdapting (outputs, src, inputChannels, frames, [] (double x) { return roundTiesEven<Int16> (x * twoTo15); });
}

void addDenormalNoise (float* data, int numChannels, std::size_t frames)
{
    if (numChannels <= 0)
        return;
    constexpr float floor = 1.0e-6f;
    // Treats the channels as one flat run. Samples closer to zero than the floor are moved out to
    // it with their sign, and both zeros become +floor, so silence turns into a small constant
    // offset. NaN fails the comparison and passes unchanged.
    mapFloatInPlace (data, frames * (std::size_t) numChannels,
                     [] (float x) { return std::abs (x) < floor ? (x < 0.0f ? -floor : floor) : x; });
}

} // namespace vsp::portable

namespace vsp
{

// Sets each table member that the list names. An entry without a function of that name in
// vsp::portable does not compile, so a new operation cannot be forgotten here.
void fillPortable (DispatchTable& table) noexcept
{
#define X(result, name, parameters, arguments) table.name = &portable::name;
    VSP_OPERATIONS
#undef X
}

} // namespace vsp
