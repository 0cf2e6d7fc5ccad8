/*
 * Pins down the edge behaviour of the sample buffer operations: allocation, copying, arithmetic,
 * byte order, format conversion, channel layout and denormal handling. Each test initialises the
 * library through the fixture, runs operations on small buffers and compares the results with
 * values worked out by hand. Saturation, rounding, empty counts and null pointers get the most
 * attention, because callers depend on those results. Several tests feed one operation's output
 * into the next, so the order of calls within them matters.
 */
#include "fx/vsp/Context.h"
#include "fx/vsp/DispatchTable.h"
#include "tests/fx/vsp/VspTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

namespace
{

// SetUp runs before each test, so initialise must tolerate being called repeatedly in one process.
class VspOperations : public ::testing::Test
{
protected:
    void SetUp() override { vsp_test::initialise(); }
};

TEST_F (VspOperations, InitialiseSelectsThePortableImplementationAndOtherSelectionsFail)
{
    auto& context = vsp::Context::instance();
    EXPECT_EQ (context.implementation(), vsp::Context::portable);
    // The vendor library is not part of this build; a failed selection keeps the table.
    const auto before = vsp::dispatchTable().copyFloat;
    for (int implementation : { 1, -1, 2 })
        EXPECT_FALSE (context.select (implementation)) << implementation;
    EXPECT_EQ (vsp::dispatchTable().copyFloat, before);
    EXPECT_EQ (context.implementation(), vsp::Context::portable);
}

TEST_F (VspOperations, AllocationIsAlignedAndRefusesAlignmentsThatAreNoPowerOfTwo)
{
    for (std::size_t alignment : { 1u, 8u, 32u, 64u, 4096u })
    {
        auto* block = vsp::allocate (100, alignment);
        ASSERT_NE (block, nullptr) << alignment;
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block) % alignment, 0u) << alignment;
        vsp::free (block);
    }
    EXPECT_EQ (vsp::allocate (100, 3), nullptr);
    EXPECT_EQ (vsp::allocate (100, 0), nullptr);
    // A quarter of the largest size, times eight bytes per double, no longer fits in size_t.
    // Unchecked, the product would wrap and the request would be for the wrong size.
    EXPECT_EQ (vsp::allocateDouble (std::numeric_limits<std::size_t>::max() / 4, 32), nullptr) << "the byte count overflows";
    // The byte count itself fits here, but rounding it up to a multiple of 32 would wrap past the
    // maximum.
    EXPECT_EQ (vsp::allocate (std::numeric_limits<std::size_t>::max() - 8, 32), nullptr);
    auto* floats = vsp::allocateFloat (33, 32);
    ASSERT_NE (floats, nullptr);
    // The count is in elements, not bytes, so index 32 is the last of the 33 floats and must be
    // written.
    vsp::setFloat (floats, 2.5f, 33);
    EXPECT_EQ (floats[32], 2.5f);
    vsp::free (floats);
    vsp::free (nullptr);
}

TEST_F (VspOperations, CountsOfZeroAndNullPointersLeaveEveryBufferAlone)
{
    std::array<float, 4> a { 1, 2, 3, 4 }, b { 5, 6, 7, 8 };
    const auto original = a;
    vsp::copyFloat (a.data(), b.data(), 0);
    vsp::moveFloat (a.data(), b.data(), 0);
    vsp::setFloat (a.data(), 9.0f, 0);
    vsp::zeroFloat (a.data(), 0);
    vsp::absFloat (a.data(), b.data(), 0);
    vsp::scaleFloatInPlace (a.data(), 3.0f, 0);
    vsp::addFloat (a.data(), a.data(), b.data(), 0);
    vsp::multiplyAddFloat (a.data(), b.data(), b.data(), 0);
    vsp::addDenormalNoise (a.data(), 0, 4);
    // From here the count is valid and a pointer is null; the operation must do nothing rather
    // than read through it.
    vsp::copyFloat (a.data(), nullptr, 4);
    vsp::addFloatInPlace (a.data(), nullptr, 4);
    EXPECT_EQ (a, original);
    vsp::zeroFloat (nullptr, 4);
    EXPECT_EQ (vsp::sumFloat (nullptr, 4), 0.0f);
    EXPECT_EQ (vsp::meanDouble (nullptr, 0), 0.0);
    // The buffer holds 1 to 4, so the zero comes from the empty count and not from the data.
    EXPECT_EQ (vsp::maxFloat (a.data(), 0), 0.0f);

    std::array<vsp::Int16, 2> shifted { 5, -5 };
    vsp::shiftLeftInt16InPlace (shifted.data(), -1, 2);
    EXPECT_EQ (shifted[0], 5) << "a negative shift count is refused";
}

TEST_F (VspOperations, MoveCopesWithOverlapAndExtremesReturnTheFirstOfEquals)
{
    std::array<double, 6> data { 1, 2, 3, 4, 5, 6 };
    // Source and destination overlap by four elements. A plain ascending copy would read values it
    // had just written and fill the array with ones.
    vsp::moveDouble (data.data() + 1, data.data(), 5);
    EXPECT_EQ (data, (std::array<double, 6> { 1, 1, 2, 3, 4, 5 }));

    const float single = -7.0f;
    EXPECT_EQ (vsp::minFloat (&single, 1), -7.0f);
    // +0 and -0 compare equal: the first one found is the answer.
    const std::array<float, 3> zeros { 0.0f, -0.0f, 1.0f };
    // An equality check could not tell the two zeros apart, so the sign bit is examined.
    EXPECT_FALSE (std::signbit (vsp::minFloat (zeros.data(), 3)));
    const std::array<vsp::UInt16, 4> words { 3, 65535, 0, 65535 };
    EXPECT_EQ (vsp::maxUInt16 (words.data(), 4), 65535);
    vsp::UInt8 low = 0, high = 0;
    const std::array<vsp::UInt8, 3> bytes { 200, 7, 255 };
    vsp::minMaxUInt8 (bytes.data(), 3, &low, &high);
    EXPECT_EQ (low, 7);
    EXPECT_EQ (high, 255);
}

TEST_F (VspOperations, ArithmeticAndSums)
{
    const std::array<float, 5> src { -2.0f, -0.5f, 0.0f, 0.5f, 4.0f };
    std::array<float, 5> dst {};
    vsp::minZeroFloat (dst.data(), src.data(), 5);
    EXPECT_EQ (dst, (std::array<float, 5> { -2.0f, -0.5f, 0.0f, 0.0f, 0.0f }));
    vsp::maxZeroFloat (dst.data(), src.data(), 5);
    EXPECT_EQ (dst, (std::array<float, 5> { 0.0f, 0.0f, 0.0f, 0.5f, 4.0f }));
    // Works on top of the previous result: the last element becomes 4 + 2 * 4 = 12, and the first
    // 0 + 2 * -2 = -4. The next call then adds -2 * -2 to that first element, giving 0.
    vsp::addScaledFloat (dst.data(), src.data(), 2.0f, 5);
    EXPECT_EQ (dst[4], 12.0f);
    vsp::multiplyAddFloat (dst.data(), src.data(), src.data(), 5);
    EXPECT_EQ (dst[0], 0.0f - 4.0f + 4.0f);

    // A million values of 0.1: the accurate sum stays exact to float precision, the fast one
    // within a thousandth.
    std::vector<float> tenths (1000001, 0.1f);
    EXPECT_FLOAT_EQ (vsp::sumFloat (tenths.data(), tenths.size()), (float) (0.1f * 1000001.0));
    // A simple running float total would miss even this tolerance. Near 100000 floats are 1/128
    // apart, so each added 0.1 would be rounded to 13/128, about 0.1016.
    EXPECT_NEAR (vsp::sumFloat2 (tenths.data(), tenths.size()), 100000.1, 100.0);
    EXPECT_FLOAT_EQ (vsp::meanFloat (tenths.data(), tenths.size()), 0.1f);
    const std::array<double, 3> doubles { 1.0, 2.0, 4.5 };
    EXPECT_EQ (vsp::meanDouble2 (doubles.data(), 3), 2.5);

    const std::array<vsp::Int16, 3> x { 30000, -30000, 5 }, y { 10000, -10000, -6 };
    std::array<vsp::Int16, 3> sum {};
    vsp::addInt16 (sum.data(), x.data(), y.data(), 3);
    // Sums clamp instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768, while 5 - 6
    // stays -1.
    EXPECT_EQ (sum, (std::array<vsp::Int16, 3> { 32767, -32768, -1 }));
}

TEST_F (VspOperations, ByteOrderAndShifts)
{
    std::array<vsp::UInt8, 6> packed { 1, 2, 3, 4, 5, 6 };
    // The count is in three-byte samples, so 2 covers all six bytes.
    vsp::swapBytes24InPlace (packed.data(), 2);
    EXPECT_EQ (packed, (std::array<vsp::UInt8, 6> { 3, 2, 1, 6, 5, 4 }));
    std::array<vsp::UInt32, 2> words { 0x11223344u, 0xA0B0C0D0u };
    vsp::swapBytes32InPlace (words.data(), 2);
    EXPECT_EQ (words[0], 0x44332211u);
    // Reverses the order of the elements and leaves the bytes within them alone, so the swapped
    // second word moves to the front.
    vsp::reverse32 (words.data(), 2);
    EXPECT_EQ (words[0], 0xD0C0B0A0u);

    struct Case
    {
        int bits;
        vsp::Int16 left, arithmetic;
        vsp::UInt16 logical;
    };
    // Counts of 16 and more must act as if the bits were shifted out one by one: zero for left and
    // logical shifts, the sign (-1) for arithmetic ones. A bare C++ shift by 40 on a 32-bit int is
    // undefined, so the operation has to handle such counts itself.
    const Case cases[] = { { 0, -4, -4, 0xFFFC }, { 2, -16, -1, 0x3FFF }, { 15, 0, -1, 1 }, { 16, 0, -1, 0 }, { 40, 0, -1, 0 } };
    for (const auto& c : cases)
    {
        vsp::Int16 left = -4, right = -4;
        vsp::UInt16 logical = 0xFFFC;
        vsp::shiftLeftInt16InPlace (&left, c.bits, 1);
        vsp::shiftRightInt16InPlace (&right, c.bits, 1);
        vsp::shiftRightUInt16InPlace (&logical, c.bits, 1);
        EXPECT_EQ (left, c.left) << c.bits;
        EXPECT_EQ (right, c.arithmetic) << c.bits;
        EXPECT_EQ (logical, c.logical) << c.bits;
    }
}

TEST_F (VspOperations, SampleConversionsRoundAndSaturate)
{
    const std::array<float, 7> floats { 1.0f, -1.0f, 0.5f, 2.0f, -3.0f, 1.5f / 32768.0f, std::nanf ("") };
    std::array<vsp::Int16, 7> shorts {};
    vsp::convertFloatToInt16 (shorts.data(), floats.data(), 7);
    // Full scale is 32768, so 1.0 lands one too high and clamps to 32767, while -1.0 fits exactly.
    // The value 1.5 rounds to 2, and NaN becomes 0.
    EXPECT_EQ (shorts, (std::array<vsp::Int16, 7> { 32767, -32768, 16384, 32767, -32768, 2, 0 }));

    std::array<vsp::Int32, 2> ints {};
    vsp::convertFloatToInt32 (ints.data(), floats.data(), 2);
    EXPECT_EQ (ints[0], std::numeric_limits<vsp::Int32>::max());
    EXPECT_EQ (ints[1], std::numeric_limits<vsp::Int32>::min());

    const std::array<vsp::Int32, 4> wide { 98304, 163840, -98304, 0x7FFFFFFF };
    std::array<vsp::Int16, 4> narrowed {};
    vsp::convertInt32ToInt16 (narrowed.data(), wide.data(), 4);
    // Dividing by 65536 gives 1.5, 2.5 and -1.5; ties go to the even neighbour, hence 2, 2 and -2.
    // The largest input would round to 32768 and is clamped.
    EXPECT_EQ (narrowed, (std::array<vsp::Int16, 4> { 2, 2, -2, 32767 }));

    std::array<vsp::UInt8, 9> packed {};
    const std::array<float, 3> toPack { 1.0f, -1.0f, 0.25f };
    vsp::convertFloatToInt24 (packed.data(), toPack.data(), 3);
    // 1.0 clamps to 0x7FFFFF and is stored low byte first, so the sign-carrying byte comes last.
    EXPECT_EQ (packed[0], 0xFF);
    EXPECT_EQ (packed[1], 0xFF);
    EXPECT_EQ (packed[2], 0x7F);
    std::array<float, 3> unpacked {};
    vsp::convertInt24ToFloat (unpacked.data(), packed.data(), 3);
    EXPECT_FLOAT_EQ (unpacked[0], 8388607.0f / 8388608.0f);
    EXPECT_EQ (unpacked[1], -1.0f);
    EXPECT_EQ (unpacked[2], 0.25f);

    // 24-bit integers survive the trip through 32 bits and back; larger ones saturate.
    std::array<vsp::Int32, 3> asInts {};
    vsp::convertInt24ToInt32 (asInts.data(), packed.data(), 3);
    // The integer keeps its 24-bit value, sign-extended and not scaled up to the 32-bit range.
    EXPECT_EQ (asInts[1], -8388608);
    asInts[2] = 1 << 30;
    std::array<vsp::UInt8, 9> repacked {};
    vsp::convertInt32ToInt24 (repacked.data(), asInts.data(), 3);
    // Six bytes cover the two untouched samples; the third was replaced by 1 << 30, far above
    // 8388607, so its top byte must show the clamp.
    EXPECT_EQ (std::memcmp (repacked.data(), packed.data(), 6), 0);
    EXPECT_EQ (repacked[8], 0x7F);

    const std::array<double, 3> doubles { 1e39, -1e39, 0.5 };
    std::array<float, 3> narrowedDoubles {};
    vsp::convertDoubleToFloat (narrowedDoubles.data(), doubles.data(), 3);
    // Values beyond the float range stop at the largest finite float instead of becoming infinity.
    EXPECT_EQ (narrowedDoubles[0], std::numeric_limits<float>::max());
    EXPECT_EQ (narrowedDoubles[1], -std::numeric_limits<float>::max());
}

TEST_F (VspOperations, DeinterleavingAdaptsTheChannelCount)
{
    const std::array<vsp::Int16, 4> stereo { 16384, 0, -16384, -16384 };
    std::array<float, 2> mono {};
    // The null entry ends the list of outputs, which is how the call learns that two input
    // channels go to one. They are averaged: (0.5 + 0) / 2 = 0.25 in the first frame.
    float* one[] = { mono.data(), nullptr };
    vsp::deinterleaveInt16ToFloat (one, stereo.data(), 2, 2);
    EXPECT_EQ (mono, (std::array<float, 2> { 0.25f, -0.5f }));

    std::array<float, 2> left {}, right {}, third {};
    float* three[] = { left.data(), right.data(), third.data(), nullptr };
    vsp::deinterleaveInt16ToFloat (three, stereo.data(), 2, 2);
    EXPECT_EQ (left, (std::array<float, 2> { 0.5f, -0.5f }));
    EXPECT_EQ (right, (std::array<float, 2> { 0.0f, -0.5f }));
    EXPECT_EQ (third, right) << "further outputs copy the last input channel";

    const std::array<float, 2> monoIn { 0.5f, -2.0f };
    std::array<vsp::Int16, 2> l {}, r {};
    vsp::Int16* two[] = { l.data(), r.data(), nullptr };
    vsp::deinterleaveFloatToInt16 (two, monoIn.data(), 1, 2);
    // The mono input is copied to both outputs, and -2.0 saturates on the way.
    EXPECT_EQ (l, (std::array<vsp::Int16, 2> { 16384, -32768 }));
    EXPECT_EQ (l, r);

    const float* channels[] = { monoIn.data(), left.data() };
    std::array<float, 4> interleaved {};
    vsp::interleaveFloat (interleaved.data(), channels, 2, 2);
    EXPECT_EQ (interleaved, (std::array<float, 4> { 0.5f, 0.5f, -2.0f, -0.5f }));
    std::array<float, 2> back0 {}, back1 {};
    // No null entry is needed here, because this call takes the channel count as an argument for
    // both sides.
    float* backs[] = { back0.data(), back1.data() };
    vsp::deinterleaveFloat (backs, interleaved.data(), 2, 2);
    EXPECT_EQ (back0, monoIn);
    EXPECT_EQ (back1, left);
}

TEST_F (VspOperations, DenormalNoiseLiftsOnlyQuietSamples)
{
    std::array<float, 6> data { 0.0f, -0.0f, 1e-30f, -1e-7f, 0.001f, -0.5f };
    // The two counts multiply, so 2 and 3 cover all six samples.
    vsp::addDenormalNoise (data.data(), 2, 3);
    // Quiet samples are replaced, not added to: -1e-7 becomes exactly -1e-6. Negative zero turns
    // positive, so the sign follows a comparison with zero and not the sign bit. The louder 0.001
    // and -0.5 pass through unchanged.
    EXPECT_EQ (data, (std::array<float, 6> { 1e-6f, 1e-6f, 1e-6f, -1e-6f, 0.001f, -0.5f }));
}

} // namespace
