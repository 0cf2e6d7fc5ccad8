#pragma once

namespace pace
{

/** Converts one channel of an ASIO driver's buffer to 32-bit float and back, for the driver's
    sample type: integers at full scale (2^15, 2^23 or 2^31 to 1.0), big-endian types byte-swapped,
    32-bit containers of 16 to 24 significant bits shifted. Any thread, no allocation. */
struct AsioSampleConverter
{
    using ToFloat = void (*) (const void* source, float* destination, int numSamples, int shift);
    using FromFloat = void (*) (const float* source, void* destination, int numSamples, int shift);

    ToFloat toFloat = nullptr;
    FromFloat fromFloat = nullptr;
    int shift = 0;
    int bitDepth = 0;

    /** The converter of a sample type; an unknown type has none (both functions null). */
    static AsioSampleConverter forType (long sampleType);
    bool isValid() const noexcept { return toFloat != nullptr; }
};

} // namespace pace
