#include "ombra/AlignedAudioBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

bool isAligned (const void* p) { return reinterpret_cast<std::uintptr_t> (p) % 32 == 0; }

TEST (AlignedAudioBuffer, ChannelsStartOnAlignedStridesWithTheListAfterTheData)
{
    ombra::AlignedAudioBuffer buffer (3, 10);

    EXPECT_EQ (buffer.getChannelStride(), 64u);
    EXPECT_EQ (buffer.getChannelDataBytes(), 192u);
    const auto* list = buffer.getChannelPointers();
    EXPECT_EQ (list[3], nullptr);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_TRUE (isAligned (list[c]));
        EXPECT_EQ (buffer.getBuffer().getReadPointer (c), list[c]);
    }
    EXPECT_EQ (reinterpret_cast<const char*> (list[1]) - reinterpret_cast<const char*> (list[0]), 64);
    EXPECT_EQ (reinterpret_cast<const char*> (list), reinterpret_cast<const char*> (list[0]) + 192);
}

TEST (AlignedAudioBuffer, ShrinkingWithAvoidReallocatingKeepsTheBlock)
{
    ombra::AlignedAudioBuffer buffer (2, 512);
    const auto* first = buffer.getBuffer().getReadPointer (0);
    const auto bytes = buffer.getAllocatedBytes();

    buffer.setSize (2, 256, false, false, true);

    EXPECT_EQ (buffer.getBuffer().getReadPointer (0), first);
    EXPECT_EQ (buffer.getAllocatedBytes(), bytes);
    EXPECT_EQ (buffer.getChannelDataBytes(), 2048u);
    EXPECT_EQ (reinterpret_cast<const char*> (buffer.getChannelPointers()), reinterpret_cast<const char*> (first) + 2048);
    EXPECT_EQ (buffer.getNumSamples(), 256);
}

TEST (AlignedAudioBuffer, KeepingContentCopiesWhatFitsAndZeroesTheRest)
{
    ombra::AlignedAudioBuffer buffer (2, 5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 5; ++i)
            buffer.getBuffer().setSample (c, i, (float) (c * 10 + i + 1));

    buffer.setSize (3, 7, true);

    for (int c = 0; c < 3; ++c)
    {
        EXPECT_TRUE (isAligned (buffer.getBuffer().getReadPointer (c)));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (buffer.getBuffer().getSample (c, i), c < 2 && i < 5 ? (float) (c * 10 + i + 1) : 0.0f) << c << "," << i;
    }
}

TEST (AlignedAudioBuffer, HostileShapesGiveAnEmptyBuffer)
{
    ombra::AlignedAudioBuffer buffer;
    buffer.setSize (-3, -100);
    EXPECT_EQ (buffer.getNumChannels(), 0);
    EXPECT_EQ (buffer.getNumSamples(), 0);
    EXPECT_EQ (buffer.getChannelPointers()[0], nullptr);

    buffer.setSize (1, 1);
    EXPECT_EQ (buffer.getChannelStride(), 32u);
}

} // namespace
