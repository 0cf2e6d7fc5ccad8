/*
 * Converts between the driver's raw sample formats and float, where full scale is 1.0. forType()
 * splits a sample type into byte order and kind, and ofKind() picks the matching pair of functions
 * together with their shift and bit depth. The functions share one signature, so the shift is
 * passed to all of them but used only by the 32-bit integer pair.
 */
#include "engine/audio/AsioSampleConverter.h"

#include "platform/asio/AsioDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pace
{

namespace asio_samples
{
namespace asio = platform::asio;

/** The bytes of one sample in host order (little-endian), from or to big-endian when swapped. */
template <int bytes, bool swapped>
void load (const std::uint8_t* source, std::uint8_t* sample)
{
    for (int i = 0; i < bytes; ++i)
        sample[i] = source[swapped ? bytes - 1 - i : i];
}

template <int bytes, bool swapped>
void store (const std::uint8_t* sample, std::uint8_t* destination)
{
    // Reversing bytes is its own inverse, so writing is the same operation as reading.
    load<bytes, swapped> (sample, destination);
}

/** A float at full scale to an integer of `bits`, clipped. */
std::int32_t toInteger (float x, int bits)
{
    // For 16 bits the scale is 32768: -1.0 gives -32768, while 1.0 would give 32768 and is clipped
    // to 32767. The work is done in double because a float cannot hold the upper limit for 32 bits
    // exactly.
    const auto scale = std::ldexp (1.0, bits - 1);
    const auto v = std::clamp ((double) x * scale, -scale, scale - 1.0);
    return (std::int32_t) std::lrint (v);
}

template <bool swapped>
void int16In (const void* s, float* d, int n, int)
{
    for (int i = 0; i < n; ++i)
    {
        std::int16_t v;
        load<2, swapped> (static_cast<const std::uint8_t*> (s) + 2 * i, reinterpret_cast<std::uint8_t*> (&v));
        d[i] = (float) v / 32768.0f;
    }
}

template <bool swapped>
void int16Out (const float* s, void* d, int n, int)
{
    for (int i = 0; i < n; ++i)
    {
        const auto v = (std::int16_t) toInteger (s[i], 16);
        store<2, swapped> (reinterpret_cast<const std::uint8_t*> (&v), static_cast<std::uint8_t*> (d) + 2 * i);
    }
}

template <bool swapped>
void int24In (const void* s, float* d, int n, int)
{
    for (int i = 0; i < n; ++i)
    {
        std::uint8_t b[3];
        load<3, swapped> (static_cast<const std::uint8_t*> (s) + 3 * i, b);
        // The three bytes go into the top of the word, so that shifting back down extends the
        // sign: 00 00 80 becomes 0x80000000, then -8388608, which is -1.0.
        const auto v = (std::int32_t) ((std::uint32_t) b[0] << 8 | (std::uint32_t) b[1] << 16 | (std::uint32_t) b[2] << 24) >> 8;
        d[i] = (float) v / 8388608.0f;
    }
}

template <bool swapped>
void int24Out (const float* s, void* d, int n, int)
{
    for (int i = 0; i < n; ++i)
    {
        const auto v = (std::uint32_t) toInteger (s[i], 24);
        const std::uint8_t b[3] { (std::uint8_t) v, (std::uint8_t) (v >> 8), (std::uint8_t) (v >> 16) };
        store<3, swapped> (b, static_cast<std::uint8_t*> (d) + 3 * i);
    }
}

// 32-bit words; a container of fewer significant bits is shifted into the top first.
template <bool swapped>
void int32In (const void* s, float* d, int n, int shift)
{
    for (int i = 0; i < n; ++i)
    {
        std::int32_t v;
        load<4, swapped> (static_cast<const std::uint8_t*> (s) + 4 * i, reinterpret_cast<std::uint8_t*> (&v));
        // Shifted as unsigned, since a signed value could overflow. With a shift of 8, 0x00400000
        // becomes 0x40000000, which is 0.5.
        v = (std::int32_t) ((std::uint32_t) v << shift);
        d[i] = (float) ((double) v / 2147483648.0);
    }
}

template <bool swapped>
void int32Out (const float* s, void* d, int n, int shift)
{
    for (int i = 0; i < n; ++i)
    {
        // The inverse of the input path: 0.5 scales to 0x40000000 and a shift of 8 gives
        // 0x00400000. Shifting the signed value keeps negative samples negative.
        const auto v = toInteger (s[i], 32) >> shift;
        store<4, swapped> (reinterpret_cast<const std::uint8_t*> (&v), static_cast<std::uint8_t*> (d) + 4 * i);
    }
}

template <typename Real, bool swapped>
void realIn (const void* s, float* d, int n, int)
{
    for (int i = 0; i < n; ++i)
    {
        Real v;
        load<sizeof (Real), swapped> (static_cast<const std::uint8_t*> (s) + sizeof (Real) * (size_t) i, reinterpret_cast<std::uint8_t*> (&v));
        d[i] = (float) v;
    }
}

template <typename Real, bool swapped>
void realOut (const float* s, void* d, int n, int)
{
    for (int i = 0; i < n; ++i)
    {
        // Floating-point formats are not clipped, so values beyond full scale reach the driver
        // unchanged.
        const auto v = (Real) s[i];
        store<sizeof (Real), swapped> (reinterpret_cast<const std::uint8_t*> (&v), static_cast<std::uint8_t*> (d) + sizeof (Real) * (size_t) i);
    }
}

template <bool swapped>
AsioSampleConverter ofKind (long kind)
{
    switch (kind)
    {
        case 0: return { int16In<swapped>, int16Out<swapped>, 0, 16 };
        case 1: return { int24In<swapped>, int24Out<swapped>, 0, 24 };
        case 2: return { int32In<swapped>, int32Out<swapped>, 0, 32 };
        case 3: return { realIn<float, swapped>, realOut<float, swapped>, 0, 32 };
        case 4: return { realIn<double, swapped>, realOut<double, swapped>, 0, 64 };
        // From here on, the third value is the number of unused upper bits in the 32-bit word: 14
        // leaves 18 significant bits.
        case 8: return { int32In<swapped>, int32Out<swapped>, 16, 24 };
        case 9: return { int32In<swapped>, int32Out<swapped>, 14, 24 };
        case 10: return { int32In<swapped>, int32Out<swapped>, 12, 24 };
        case 11: return { int32In<swapped>, int32Out<swapped>, 8, 24 };
        // Any other kind gives an empty converter, which the device detects with isValid() before
        // converting.
        default: return {};
    }
}
} // namespace asio_samples

AsioSampleConverter AsioSampleConverter::forType (long sampleType)
{
    // Little-endian types are numbered 16 above their big-endian twins.
    if (sampleType >= platform::asio::int16LSB)
        return asio_samples::ofKind<false> (sampleType - platform::asio::int16LSB);
    // The kind stays the same in both branches: type 18 becomes kind 2 without swapping, while
    // type 2 is kind 2 with its bytes swapped.
    return asio_samples::ofKind<true> (sampleType);
}

} // namespace pace
