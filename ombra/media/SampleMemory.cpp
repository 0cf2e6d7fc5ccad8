/*
 * Allocates aligned sample memory and converts samples between 16-bit, 32-bit and float, and from
 * interleaved to planar.
 */
#include "ombra/media/SampleMemory.h"

#include <algorithm>
#include <cstdlib>

namespace ombra::sample_memory
{

void* allocateAligned (std::size_t bytes) noexcept
{
    if (bytes == 0)
        return nullptr;

    // aligned_alloc wants a multiple of the alignment: 33 bytes become 64. A size near the maximum
    // wraps round to a smaller number, which the next line turns into null.
    const auto rounded = (bytes + alignment - 1) / alignment * alignment;
    return rounded < bytes ? nullptr : std::aligned_alloc (alignment, rounded);
}

void freeAligned (void* memory) noexcept
{
    std::free (memory);
}

void int16ToFloat (const std::int16_t* source, float* destination, int count) noexcept
{
    constexpr float scale = 1.0f / 32768.0f;

    for (int i = 0; i < count; ++i)
        destination[i] = (float) source[i] * scale;
}

// Each sign has its own scale, so 1.0 gives 32767 and -1.0 gives -32768, both ends of the range;
// 0.5 gives 16383.
void floatToInt16 (const float* source, std::int16_t* destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto x = source[i];

        if (x >= 0.0f)
            destination[i] = x > 1.0f ? (std::int16_t) 32767 : (std::int16_t) (x * 32767.0f);
        else
            destination[i] = x < -1.0f ? (std::int16_t) -32768 : (std::int16_t) (x * 32768.0f);
    }
}

void int32ToInt16 (const std::int32_t* source, std::int16_t* destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = (std::int16_t) (source[i] >> 16);
}

void deinterleaveInt16 (const std::int16_t* source, int sourceChannels, float* const* destinations,
                        int destinationChannels, int frames) noexcept
{
    constexpr float scale = 1.0f / 32768.0f;

    if (sourceChannels == 2 && destinationChannels == 1)
    {
        // Adding as floats cannot overflow 16 bits. Samples 16384 and 0 give 0.25.
        if (auto* d = destinations[0])
            for (int f = 0; f < frames; ++f)
                d[f] = ((float) source[2 * f] + (float) source[2 * f + 1]) * (0.5f * scale);
        return;
    }

    for (int c = 0; c < destinationChannels; ++c)
    {
        auto* d = destinations[c];

        if (d == nullptr)
            continue;

        // Destinations beyond the source's channels repeat its last one: a mono source fills both
        // sides of a stereo destination.
        const auto sourceChannel = std::min (c, sourceChannels - 1);

        for (int f = 0; f < frames; ++f)
            d[f] = (float) source[f * sourceChannels + sourceChannel] * scale;
    }
}

} // namespace ombra::sample_memory
