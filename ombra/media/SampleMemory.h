#pragma once

#include <cstddef>
#include <cstdint>

namespace ombra
{

/** 32-byte aligned sample memory and the sample conversions the readers share. Any thread. */
namespace sample_memory
{
constexpr std::size_t alignment = 32;

/** Null when the size is 0 or the memory cannot be had. */
void* allocateAligned (std::size_t bytes) noexcept;
void freeAligned (void* memory) noexcept;

/** 16-bit to float, scale 2^-15. */
void int16ToFloat (const std::int16_t* source, float* destination, int count) noexcept;

/** Float to 16-bit with clipping: x * 32767 above zero, x * 32768 below, truncated toward zero. */
void floatToInt16 (const float* source, std::int16_t* destination, int count) noexcept;

/** 32-bit integers to 16-bit by dropping the low 16 bits. */
void int32ToInt16 (const std::int32_t* source, std::int16_t* destination, int count) noexcept;

/** Interleaved 16-bit frames into planar floats (scale 2^-15). Null destinations are skipped; a stereo
    source read into one destination averages its channels, a mono source copies into every destination. */
void deinterleaveInt16 (const std::int16_t* source, int sourceChannels, float* const* destinations,
                        int destinationChannels, int frames) noexcept;
} // namespace sample_memory

} // namespace ombra
