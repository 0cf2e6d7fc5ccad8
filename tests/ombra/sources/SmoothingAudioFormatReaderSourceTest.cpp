/*
 * Compares the reader source's output with the known samples times an expected gain: for a
 * 300-sample file whose fades meet in the middle, for a block that begins before the file, and for
 * an integer mono clip read without waiting. The last test keeps its reader and disposes of it
 * once the source is gone.
 */
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/sources/SmoothingAudioFormatReaderSource.h"
#include "tests/ombra/sources/SourceFixtures.h"

#include <gtest/gtest.h>

namespace smoothing_audio_format_reader_source_test
{

using source_fixtures::rampSample;

TEST (SmoothingAudioFormatReaderSource, ShortFileFadesInAndOutOverHalfItsLength)
{
    ombra::SmoothingAudioFormatReaderSource smoothing (new source_fixtures::RampReader (300), true);
    const auto out = source_fixtures::render (smoothing, 400, 64);

    for (int i = 0; i < 300; ++i)
    {
        // Both fades meet at sample 150, where the gain is 1; sample 299 still has 1/150. Blocks
        // of 64 cut across them, so the gain has to follow the file position, not the block.
        const float gain = i < 150 ? (float) i / 150.0f : 1.0f - (float) (i - 150) / 150.0f;
        ASSERT_NEAR (out.getSample (0, i), gain * rampSample (i, 0, 300), 1e-7f) << i;
    }

    EXPECT_EQ (out.getMagnitude (300, 100), 0.0f) << "past the end";
    // The position runs on past the 300-sample end instead of stopping there.
    EXPECT_EQ (smoothing.getNextReadPosition(), 400);
}

TEST (SmoothingAudioFormatReaderSource, BlockStartingBeforeTheFileIsLeftUnfaded)
{
    ombra::SmoothingAudioFormatReaderSource smoothing (new source_fixtures::RampReader (100000), true);
    smoothing.setNextReadPosition (-100);
    juce::AudioBuffer<float> buffer (2, 512);
    smoothing.getNextAudioBlock ({ &buffer, 0, 512 });
    // Buffer sample 300 is file sample -100 + 300 = 200.
    EXPECT_EQ (buffer.getSample (0, 300), rampSample (200, 0, 100000)) << "the fade-in zone at full gain";
}

/** Sixteen-bit samples, read as JUCE's integer readers deliver them. */
struct IntegerRampReader : source_fixtures::RampReader
{
    IntegerRampReader() : RampReader (10000)
    {
        usesFloatingPointData = false;
        numChannels = 1;
    }

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        // The value sits in the top bits, as JUCE's fixed-point samples do; % 100 keeps it at 99
        // << 24 or below, which fits an int.
        for (int c = 0; c < n; ++c)
            if (d[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    d[c][offset + i] = (int) ((start + i) % 100) << 24;

        return true;
    }
};

TEST (SmoothingAudioFormatReaderSource, ReadingWithoutWaitingConvertsIntegerAndMonoClips)
{
    auto* reader = new ombra::ExtendedAudioFormatReader (new IntegerRampReader(), true, 1, false);

    {
        // The inner scope destroys the source before the reader it uses is disposed of below.
        ombra::SmoothingAudioFormatReaderSource smoothing (reader, false);
        smoothing.setReadsWithoutWaiting (true);
        smoothing.setNextReadPosition (1000);
        juce::AudioBuffer<float> buffer (2, 64);
        smoothing.getNextAudioBlock ({ &buffer, 0, 64 });

        for (int i = 0; i < 64; ++i)
        {
            const float expected = (float) (((1000 + i) % 100) << 24) / (float) 0x7fffffff;
            ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-6f) << i;
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << "mono on both sides";
        }
    }

    ombra::MediaFormatTrasher::getInstance()->dispose (reader);
}

} // namespace smoothing_audio_format_reader_source_test
