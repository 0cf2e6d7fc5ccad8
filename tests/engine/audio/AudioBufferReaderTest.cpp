/*
 * Checks a reader that serves an in-memory JUCE audio buffer as float samples. Reads inside the
 * buffer, across its end and outside it are compared sample by sample with a ramp, and marker
 * values on both sides of the request must survive. Surplus and null destination channels are
 * covered too.
 */
#include "engine/audio/AudioBufferReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Each sample gets its own value: channel 1, sample 5 holds 100006. The + 1 keeps 0 out of the
// ramp, so a zero read back can only be fill. This holds for up to 100000 samples a channel.
juce::AudioBuffer<float> rampBuffer (int channels, int samples)
{
    juce::AudioBuffer<float> b (channels, samples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            b.setSample (c, i, (float) (c * 100000 + i + 1));

    return b;
}

struct ReadCase
{
    int bufferChannels;
    juce::int64 start;
    int count;
    int destChannels;
    bool result;
    int copied; // samples copied into channels the buffer has
};

} // namespace

TEST (AudioBufferReader, ReportsTheBufferAsFloatData)
{
    const auto buffer = rampBuffer (2, 1000);
    marlowfen_engine::AudioBufferReader reader (buffer, 44100.0);
    EXPECT_EQ (reader.getFormatName(), "AudioBufferReader");
    EXPECT_EQ (reader.lengthInSamples, 1000);
    EXPECT_EQ (reader.numChannels, 2u);
    EXPECT_EQ (reader.bitsPerSample, 32u);
    EXPECT_TRUE (reader.usesFloatingPointData);
    EXPECT_EQ (reader.sampleRate, 44100.0);
}

TEST (AudioBufferReader, CopiesWhatTheBufferHoldsAndZerosTheRest)
{
    // The result is true only when the buffer can fill the whole request. A start of -10 expects
    // zeros throughout, even for samples 0 to 39, which the buffer does hold.
    const ReadCase cases[] = {
        { 2, 0, 1000, 2, true, 1000 },   // whole buffer
        { 2, 900, 200, 2, false, 100 },  // past the end: 100 copied, 100 zeros
        { 2, 1000, 50, 2, false, 0 },    // at the end
        { 2, 5000, 50, 2, false, 0 },    // far after the end
        { 2, -10, 50, 2, false, 0 },     // before the start
        { 2, 10, 100, 1, true, 100 },    // one destination channel
        { 1, 10, 100, 2, false, 100 },   // more destinations than channels
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << "start " << k.start << " count " << k.count);
        const auto buffer = rampBuffer (k.bufferChannels, 1000);
        marlowfen_engine::AudioBufferReader reader (buffer, 48000.0);

        const int offset = 3;
        std::vector<std::vector<float>> dest ((size_t) k.destChannels, std::vector<float> ((size_t) (k.count + offset + 1), -7.0f));
        std::vector<int*> pointers;

        // readSamples takes int pointers even for float data, so the float storage is passed under
        // that type.
        for (auto& d : dest)
            pointers.push_back (reinterpret_cast<int*> (d.data()));

        EXPECT_EQ (reader.readSamples (pointers.data(), k.destChannels, offset, k.start, k.count), k.result);

        for (int c = 0; c < k.destChannels; ++c)
        {
            const auto& d = dest[(size_t) c];
            EXPECT_EQ (d[0], -7.0f);
            EXPECT_EQ (d[(size_t) (offset + k.count)], -7.0f) << "wrote past the request";

            for (int i = 0; i < k.count; ++i)
            {
                const bool copied = c < k.bufferChannels && i < k.copied;
                // For start 900, i = 99 compares with sample 999 and i = 100 expects 0.
                const float expected = copied ? buffer.getSample (c, (int) k.start + i) : 0.0f;
                ASSERT_EQ (d[(size_t) (offset + i)], expected) << "channel " << c << " sample " << i;
            }
        }
    }
}

TEST (AudioBufferReader, SkipsNullDestinations)
{
    const auto buffer = rampBuffer (2, 100);
    marlowfen_engine::AudioBufferReader reader (buffer, 48000.0);
    std::vector<float> right (100, -1.0f);
    int* pointers[] = { nullptr, reinterpret_cast<int*> (right.data()) };
    // The null entry keeps its place, so the second pointer still receives channel 1, and the read
    // counts as complete.
    EXPECT_TRUE (reader.readSamples (pointers, 2, 0, 0, 100));
    EXPECT_EQ (right[5], buffer.getSample (1, 5));
}
