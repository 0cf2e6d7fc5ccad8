/*
 * Runs each listed ASIO sample type through the converter that forType picks for it: three floats
 * go out to driver bytes and come back as floats. The bytes of the first sample are also compared
 * with a hand-written layout, so matching mistakes in the two directions cannot hide each other
 * there. A second test checks that six other type numbers give a converter that is not valid.
 */
#include "engine/audio/AsioSampleConverter.h"
#include "platform/asio/AsioDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using pace::AsioSampleConverter;
namespace asio = platform::asio;

TEST (AsioSampleConverter, WritesAndReadsEachSampleType)
{
    struct Case
    {
        long type;
        std::vector<std::uint8_t> half;   // 0.5 as the driver stores it
        int bitDepth;
    };
    // The last four rows hold the value in the low bits of a four-byte word. With 18 bits full
    // scale is 131072, so 0.5 is 65536, stored high byte first as 00 01 00 00.
    const Case cases[] = {
        { asio::int16LSB, { 0x00, 0x40 }, 16 },
        { asio::int16MSB, { 0x40, 0x00 }, 16 },
        { asio::int24LSB, { 0x00, 0x00, 0x40 }, 24 },
        { asio::int24MSB, { 0x40, 0x00, 0x00 }, 24 },
        { asio::int32LSB, { 0x00, 0x00, 0x00, 0x40 }, 32 },
        { asio::int32MSB, { 0x40, 0x00, 0x00, 0x00 }, 32 },
        { asio::float32LSB, { 0x00, 0x00, 0x00, 0x3f }, 32 },
        { asio::float32MSB, { 0x3f, 0x00, 0x00, 0x00 }, 32 },
        { asio::float64LSB, { 0, 0, 0, 0, 0, 0, 0xe0, 0x3f }, 64 },
        { asio::float64MSB, { 0x3f, 0xe0, 0, 0, 0, 0, 0, 0 }, 64 },
        { asio::int32LSB16, { 0x00, 0x40, 0x00, 0x00 }, 24 },
        { asio::int32LSB24, { 0x00, 0x00, 0x40, 0x00 }, 24 },
        { asio::int32MSB18, { 0x00, 0x01, 0x00, 0x00 }, 24 },
        { asio::int32MSB20, { 0x00, 0x04, 0x00, 0x00 }, 24 },
    };
    for (const auto& c : cases)
    {
        const auto converter = AsioSampleConverter::forType (c.type);
        ASSERT_TRUE (converter.isValid()) << c.type;
        EXPECT_EQ (converter.bitDepth, c.bitDepth) << c.type;

        const float samples[] = { 0.5f, -1.0f, 2.0f };   // the last one clips in integer types
        std::vector<std::uint8_t> driver (c.half.size() * 3);
        converter.fromFloat (samples, driver.data(), 3, converter.shift);
        EXPECT_EQ (std::vector<std::uint8_t> (driver.begin(), driver.begin() + (long) c.half.size()), c.half) << c.type;

        float back[3] {};
        converter.toFloat (driver.data(), back, 3, converter.shift);
        EXPECT_FLOAT_EQ (back[0], 0.5f) << c.type;
        EXPECT_FLOAT_EQ (back[1], -1.0f) << c.type;
        const bool isFloat = c.type == asio::float32LSB || c.type == asio::float32MSB || c.type == asio::float64LSB
                             || c.type == asio::float64MSB;   // copied, not clipped
        // Clipped 16-bit full scale reads back as 32767 / 32768, about 0.00003 short of 1, which
        // the tolerance has to allow.
        EXPECT_NEAR (back[2], isFloat ? 2.0f : 1.0f, 1.0e-4f) << c.type;
    }
}

TEST (AsioSampleConverter, UnknownTypesHaveNone)
{
    for (long type : { -1L, 5L, 12L, 21L, 28L, 1000L })
        EXPECT_FALSE (AsioSampleConverter::forType (type).isValid()) << type;
}
