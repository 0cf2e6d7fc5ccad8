// A clip stretched through the warping source: the pad's cursor, fed with the input the
// stretcher consumed, tells the position being heard.
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/sources/MediaSource.h"
#include "ombra/sources/PlayerAudioCursor.h"
#include "ombra/warp/WarpingAudioSource.h"

#include <gtest/gtest.h>

namespace stretched_cursor_test
{

constexpr double rate = 48000.0;
constexpr int block = 128;
// Frame 96000 is two seconds in at 48 kHz.
constexpr juce::int64 click = 96000;

/** Two seconds of silence, then one full-scale click; five seconds long. */
struct ClickReader : juce::AudioFormatReader
{
    ClickReader() : juce::AudioFormatReader (nullptr, "click")
    {
        sampleRate = rate;
        numChannels = 2;
        // 240000 frames outlast every run: at speed 1.5 the loop plays about 96000 + 1.5 x 48000 =
        // 168000 source frames.
        lengthInSamples = 5 * (juce::int64) rate;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    // The int pointers carry float samples, as usesFloatingPointData is set, hence the cast. A
    // null channel is skipped; `offset` shifts only the destination, `start` only the source.
    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < n; ++c)
            if (d[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    reinterpret_cast<float*> (d[c])[offset + i] = start + i == click ? 1.0f : 0.0f;
        return true;
    }
};

TEST (StretchedCursor, TellsTheAudiblePositionWithinOneBlock)
{
    for (const double speed : { 0.5, 0.8, 1.25, 1.5 })
    {
        SCOPED_TRACE (speed);
        ombra::MediaSource media (new ombra::ExtendedAudioFormatReader (new ClickReader(), true, 1, false));
        media.prepareToPlay (block, rate);
        ombra::PlayerAudioCursor cursor (&media);
        ombra::WarpingAudioSource warping (true);
        warping.setWarpingMode (1);
        warping.setGlideTime (0.0);
        warping.prepareToPlay (block, rate);
        warping.setSource (&media);
        warping.setSpeed (speed);
        warping.setPlaying (true);

        juce::AudioBuffer<float> buffer (2, block);
        juce::int64 heardAt = -1;
        float loudest = 0.0f;

        // Output blocks until the click is due, plus one second for latency: at speed 0.5, (192000
        // + 48000) / 128 = 1875 blocks.
        for (int b = 0; b < (int) (((double) click / speed + rate) / block); ++b)
        {
            // Read before rendering, so it is the position at the start of the block about to be
            // heard.
            const auto before = warping.getNextReadPosition();
            warping.setAudioCursor (&cursor);
            warping.getNextAudioBlock ({ &buffer, 0, block });
            warping.setAudioCursor (nullptr);

            // Strictly louder, so among equal peaks the earliest block's position stays.
            if (buffer.getMagnitude (0, 0, block) > loudest)
            {
                loudest = buffer.getMagnitude (0, 0, block);
                heardAt = before;
            }
        }

        // Without a sounding click heardAt would mean nothing. The tolerance below is 128 frames
        // up to speed 1, and 192 at 1.5.
        EXPECT_GT (loudest, 0.1f);
        // One block of output plays block x speed source samples.
        EXPECT_NEAR ((double) heardAt, (double) click, block * std::max (speed, 1.0));
    }
}

} // namespace stretched_cursor_test
