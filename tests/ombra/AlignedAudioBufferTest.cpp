#include "ombra/AlignedAudioBuffer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace
{

bool isAligned (const void* p) { return reinterpret_cast<std::uintptr_t> (p) % 32 == 0; }

/** The share of the pages under [from, from + bytes) that are in memory, as the kernel tells it. */
double residentShare (const void* from, size_t bytes)
{
    const auto page = (std::uintptr_t) ::sysconf (_SC_PAGESIZE);
    const auto start = reinterpret_cast<std::uintptr_t> (from) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t> (from) + bytes;
    std::vector<unsigned char> pages ((end - start + page - 1) / page);
    if (::mincore (reinterpret_cast<void*> (start), end - start, pages.data()) != 0)
        return -1.0;
    size_t resident = 0;
    for (auto p : pages)
        resident += p & 1u;
    return (double) resident / (double) pages.size();
}

/** The share of a channel's samples that are in memory. */
double residentShareOf (const ombra::AlignedAudioBuffer& buffer, int channel)
{
    return residentShare (buffer.getBuffer().getReadPointer (channel), (size_t) buffer.getNumSamples() * sizeof (float));
}

bool holdsOnlyZeros (const ombra::AlignedAudioBuffer& buffer, int channel, int fromSample)
{
    const auto* samples = buffer.getBuffer().getReadPointer (channel);
    for (int i = fromSample; i < buffer.getNumSamples(); ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}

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

// A buffer sized for the most it may hold, as a recorder's FIFO of 12 channels is, costs memory for
// the samples written into it: zero, its pages stay with the system until then, when it is made and
// what it grows by when it grows keeping what it held. Each page is looked at before its zeros are
// read.
TEST (AlignedAudioBuffer, ALargeBufferTakesMemoryOnlyForWhatIsWrittenIntoIt)
{
    constexpr int channels = 8, samples = 1 << 20; // 4 MB a channel
    ombra::AlignedAudioBuffer buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        EXPECT_LT (residentShareOf (buffer, c), 0.01) << "channel " << c << " of a fresh buffer";

    juce::FloatVectorOperations::fill (buffer.getBuffer().getWritePointer (3), 0.5f, samples);
    EXPECT_GT (residentShareOf (buffer, 3), 0.99);
    for (int c : { 0, 1, 5, 7 })
        EXPECT_LT (residentShareOf (buffer, c), 0.01) << "channel " << c << " beside a written one";

    buffer.setSize (channels + 1, 2 * samples, true);
    EXPECT_TRUE (isAligned (buffer.getBuffer().getReadPointer (0)));
    EXPECT_EQ (buffer.getBuffer().getSample (3, samples - 1), 0.5f);
    // What it held is copied, written or not; what it grew by is fresh.
    for (int c : { 0, 3, 5 })
        EXPECT_LT (residentShare (buffer.getBuffer().getReadPointer (c) + samples, samples * sizeof (float)), 0.01)
            << "the growth of channel " << c;
    EXPECT_LT (residentShareOf (buffer, channels), 0.01) << "the new channel";
    for (int c = 0; c < channels + 1; ++c)
        EXPECT_TRUE (holdsOnlyZeros (buffer, c, c == 3 ? samples : 0)) << "channel " << c;

    // Memory used before is no fresh page: the reused block is zeroed when asked.
    buffer.setSize (channels + 1, samples, false, true, true);
    EXPECT_TRUE (holdsOnlyZeros (buffer, 3, 0));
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
