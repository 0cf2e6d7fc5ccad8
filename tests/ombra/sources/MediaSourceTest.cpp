/*
 * Checks ombra::MediaSource as a whole: clip edges, looping, stutter, resampling, buffering, and
 * the list of played ranges it keeps for whoever follows play. Most tests use a 1000 Hz clip
 * prepared at 1000 Hz, so a millisecond, a source sample and an output sample are the same number.
 * They seek, render blocks and compare the samples with the ramp and the ranges with the path play
 * took. The later tests build their own sources for other rates, a section of a file, a missing
 * reader, and a streamed copy whose reads are held back by a condition variable while the message
 * loop runs.
 */
#include "ombra/media/DecoratedAudioSubsectionReader.h"
#include "ombra/sources/MediaSource.h"
#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace media_source_test
{

using Range = ombra::MediaSource::PlayedRange;
using source_fixtures::rampSample;

/** A clip over a ramp reader held in memory, read straight on the audio thread. */
ombra::ExtendedAudioFormatReader* memoryReader (juce::int64 length, double rate)
{
    return new ombra::ExtendedAudioFormatReader (new source_fixtures::RampReader (length, rate), true, 1, false);
}

// Subclasses of the fixture may pass another rate, but reader and output always get the same one,
// so nothing is resampled here. Blocks can be at most 4096 samples long, the size of both the
// buffer and the preparation.
struct MediaFixture : ::testing::Test
{
    explicit MediaFixture (double rate = 1000.0) : media (memoryReader (1000000, rate))
    {
        media.prepareToPlay (4096, rate);
    }

    void renderBlock (int n) { media.getNextAudioBlock ({ &buffer, 0, n }); }

    // Returns a copy, so a result taken earlier does not change when play goes on.
    std::vector<Range> ranges() { return media.getPlayedRanges(); }

    ombra::MediaSource media;
    juce::AudioBuffer<float> buffer { 2, 4096 };
};

TEST_F (MediaFixture, PlaysTheClipForwardsAndBackwardsSampleBySample)
{
    media.setNextReadPosition (5000);
    renderBlock (512);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (0, i), rampSample (5000 + i, 0, 1000000)) << i;

    media.setReversed (true);
    renderBlock (512);

    // Forward play ended at 5512, one past the last sample read, so backwards play starts by
    // repeating 5511.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (1, i), rampSample (5511 - i, 1, 1000000)) << i;

    // A range is the position play started from and a signed length: { 5512, -512 } runs down to
    // 5000. Start plus length is where play stood afterwards.
    EXPECT_EQ (ranges(), (std::vector<Range> { { 5000, 512 }, { 5512, -512 } })) << "a turn starts a new range";
    EXPECT_EQ (media.getNextReadPosition(), 5000);
    EXPECT_DOUBLE_EQ (media.getPositionMs(), 5000.0);
}

TEST_F (MediaFixture, FileStartFadesIn)
{
    media.setNextReadPosition (0);
    renderBlock (512);

    // The fade at the clip's own edge is 256 samples long, against 220 at a loop point; sample 128
    // has gain 0.5. Past it the comparison is exact, as no gain is applied.
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), (float) i / 256.0f * rampSample (i, 0, 1000000), 1e-7f) << i;

    EXPECT_EQ (buffer.getSample (0, 300), rampSample (300, 0, 1000000));
}

TEST_F (MediaFixture, LoopRangeIsSetInSourceSamples)
{
    // The result tells whether the range changed, so setting the same one again gives false. The
    // second argument is a length, not an end: the loop runs from 1000 to 1500.
    EXPECT_TRUE (media.setLoopRange (1000, 500));
    EXPECT_FALSE (media.setLoopRange (1000, 500));
    EXPECT_EQ (media.getLoopRange(), std::make_pair (1000.0, 500.0));

    media.startLooping();
    media.setNextReadPosition (1400);
    renderBlock (200);
    EXPECT_EQ (ranges(), (std::vector<Range> { { 1400, 100 }, { 1000, 100 } }));
    EXPECT_EQ (media.getLoopCount(), 1);
}

TEST_F (MediaFixture, PlayedRangesFollowTheLoopWraps)
{
    media.setLoopRange (1000, 1000);
    media.startLooping();

    media.setNextReadPosition (1900);
    renderBlock (256);
    EXPECT_EQ (ranges(), (std::vector<Range> { { 1900, 100 }, { 1000, 156 } }));
    EXPECT_EQ (media.getNextReadPosition(), 1156);

    media.resetPlayedRanges();
    media.setNextReadPosition (1500);
    renderBlock (2500);
    // 500 samples to the loop end and two full passes use up the 2500. The wrap that is due next
    // has not happened, so play stands at 2000 and no empty range is added.
    EXPECT_EQ (ranges(), (std::vector<Range> { { 1500, 500 }, { 1000, 1000 }, { 1000, 1000 } }));
    EXPECT_EQ (media.getNextReadPosition(), 2000);

    media.resetPlayedRanges();
    media.setNextReadPosition (1100);
    media.setReversed (true);
    renderBlock (256);
    // Backwards, 100 samples lead from 1100 down to the loop start, then play goes on from the
    // loop end: 2000 - 156 = 1844.
    EXPECT_EQ (ranges(), (std::vector<Range> { { 1100, -100 }, { 2000, -156 } }));
    EXPECT_EQ (media.getNextReadPosition(), 1844);
}

TEST_F (MediaFixture, LoopOutputMatchesTheLoopSampleBySample)
{
    media.setLoopRange (1000, 1000);
    media.setNextReadPosition (1000);
    media.startLooping();
    const auto out = source_fixtures::render (media, 3000, 128);

    for (int i = 0; i < 3000; ++i)
    {
        // k is the place within the 1000-sample pass. The fade-out covers the last 220 samples, so
        // k = 890 has gain 0.5, and a later pass has the same gain at k = 110 on the way up.
        const int k = i % 1000;
        float gain = k >= 780 ? 1.0f - (float) (k - 780) / 220.0f : 1.0f;

        // Turning the loop on leaves the fade-in out of the pass it is turned on in only.
        if (i >= 1000 && k < 220)
            gain = (float) k / 220.0f;

        ASSERT_NEAR (out.getSample (0, i), gain * rampSample (1000 + k, 0, 1000000), 1e-7f) << i;
    }
}

TEST_F (MediaFixture, NegativeLoopLengthHoldsPlayInSilence)
{
    media.setLoopRange (1000, -5);
    media.startLooping();
    media.setNextReadPosition (900);
    renderBlock (512);
    // The first block still plays the 100 samples from 900 to 1000, so silence is checked on the
    // second block, which is held from its first sample.
    renderBlock (512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (media.getNextReadPosition(), 1000);
}

TEST_F (MediaFixture, StutterRepeatsAndHoldsThePosition)
{
    media.setStutterLengthMs (100);
    EXPECT_DOUBLE_EQ (media.getStutterLengthMs(), 100.0);
    media.setNextReadPosition (3000);
    media.setStuttering (true);
    EXPECT_TRUE (media.isStuttering());
    renderBlock (256);
    renderBlock (256);
    // Two blocks add a single range of length 0: play is reported as standing at 3000 while the
    // sound repeats.
    EXPECT_EQ (ranges(), (std::vector<Range> { { 3000, 0 } }));
    EXPECT_EQ (media.getNextReadPosition(), 3000);
    EXPECT_DOUBLE_EQ (media.getStutterPositionMs(), 3000.0);

    for (int i = 0; i < 256; ++i)
    {
        // The repeat runs on across blocks: the second one starts at sample 256, which is place 56
        // of the third repeat. Each repeat of 100 samples has ramps of 5 at its ends, so k = 2 has
        // gain 0.4 and k = 99 has 0.2.
        const int k = (256 + i) % 100;
        const float gain = k < 5 ? (float) k / 5.0f : (k >= 95 ? 1.0f - (float) (k - 95) / 5.0f : 1.0f);
        ASSERT_NEAR (buffer.getSample (0, i), gain * rampSample (3000 + k, 0, 1000000), 1e-7f) << i;
    }

    media.setStuttering (false);
    renderBlock (10);
    // Play resumes at the held position at full gain, without a ramp.
    EXPECT_EQ (buffer.getSample (0, 0), rampSample (3000, 0, 1000000));
}

TEST_F (MediaFixture, ValuesAndConversions)
{
    EXPECT_TRUE (media.setBpm (120.0f));
    // A true result does not mean the value was taken: 1000 gets true, yet getBpm() still gives
    // 120.
    EXPECT_TRUE (media.setBpm (1000.0f));
    EXPECT_EQ (media.getBpm(), 120.0f);
    EXPECT_DOUBLE_EQ (media.getLengthMs(), 1000000.0);
    EXPECT_DOUBLE_EQ (media.msToNormalised (250000.0), 0.25);
    // 2.0e6 ms is twice the clip's length and is clamped to its 1000000 samples; negative times
    // are clamped to 0.
    EXPECT_EQ (media.msToSourceSamplesClampedRounded (2.0e6), 1000000);
    EXPECT_EQ (media.msToSourceSamplesClampedRounded (-1.0), 0);

    double start = 0, length = 0, rate = 0;
    media.setMediaSection (true, false, 10.0, 20.0);
    EXPECT_TRUE (media.getMediaSection (start, length, rate));
    EXPECT_EQ (std::make_tuple (start, length, rate), std::make_tuple (10.0, 20.0, 1000.0));
    EXPECT_FALSE (media.hasBufferingStage());
}

TEST_F (MediaFixture, RenderingAllocatesNothingEvenWhenRangesPileUp)
{
    media.setLoopRange (1000, 10);
    media.startLooping();
    media.setNextReadPosition (1000);
    // One block goes through before counting starts, so whatever the first render sets up is not
    // held against the steady state.
    renderBlock (512);
    test_support::AllocationGuard::resetViolations();

    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;

        // A 10-sample loop wraps about 51 times per block and nobody takes ranges out, so over 200
        // blocks the list would grow by some ten thousand entries if it were not capped at
        // playedRangeCapacity.
        for (int i = 0; i < 200; ++i)
            renderBlock (512);
    }

    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
    EXPECT_LE (media.getPlayedRanges().size(), (size_t) ombra::MediaSource::playedRangeCapacity);
}

TEST (MediaSource, SectionOfAFilePlaysWithFadesAtItsOwnEdges)
{
    // The section covers samples 20000 to 25000 of the file. The clip counts from 0 at the
    // section's start, so its fades lie there and not at the ends of the file.
    auto* section = new ombra::DecoratedAudioSubsectionReader (new source_fixtures::RampReader (100000, 1000), 20000, 5000);
    ombra::MediaSource media (new ombra::ExtendedAudioFormatReader (section, true, 1, false));
    media.prepareToPlay (128, 1000);
    EXPECT_DOUBLE_EQ (media.getLengthMs(), 5000.0);
    const auto out = source_fixtures::render (media, 5200, 128);

    for (int i = 0; i < 5200; ++i)
    {
        float gain = i < 256 ? (float) i / 256.0f : 1.0f;

        // The fade-out takes the last 256 of 5000 samples, from 4744; sample 4872 has gain 0.5.
        // The 200 samples rendered past the end must be silent.
        if (i >= 4744)
            gain = i < 5000 ? 1.0f - (float) (i - 4744) / 256.0f : 0.0f;

        ASSERT_NEAR (out.getSample (0, i), gain * rampSample (20000 + i, 0, 100000), 1e-7f) << i;
    }
}

TEST (MediaSource, ResamplesToTheOutputRate)
{
    ombra::MediaSource media (memoryReader (441000, 44100));
    EXPECT_EQ (media.getTotalLength(), 441000) << "source samples until prepared";
    EXPECT_DOUBLE_EQ (media.getStutterLengthMs(), 70.0);

    media.prepareToPlay (512, 48000);
    // Once prepared, lengths and positions count output samples: 441000 * 48000 / 44100 = 480000.
    EXPECT_EQ (media.getTotalLength(), 480000);
    media.setNextReadPosition (48000);
    EXPECT_EQ (media.getNextReadPosition(), 48000);
    EXPECT_EQ (media.sourceToOutputSamples (44100), 48000);
    juce::AudioBuffer<float> buffer (2, 512);
    media.getNextAudioBlock ({ &buffer, 0, 480 });
    EXPECT_NEAR (media.getPositionMs(), 1010.0, 0.2);
    // Each output sample moves 44100 / 48000 = 0.91875 source samples, so output sample 400 lies
    // near 44467.5. The ramp rises by 1e-6 per sample, so the tolerance of 5e-5 leaves room for
    // about 50 source samples of resampler delay.
    EXPECT_NEAR (buffer.getSample (0, 400), (44100.0f + 400.0f * 0.91875f) / 1.0e6f, 5e-5f);
}

TEST (MediaSource, TwelveHourLoopDoesNotOverflow)
{
    // The cast comes first so that the product is formed in 64 bits. It is 2073600000, just below
    // the 32-bit limit of 2147483647, while a step such as 43200000 ms times the rate is far
    // beyond it.
    const juce::int64 twelveHours = (juce::int64) 12 * 3600 * 48000;
    // The extra second of clip puts the loop end before the clip's end, so the wrap comes from the
    // loop.
    ombra::MediaSource media (memoryReader (twelveHours + 48000, 48000));
    media.prepareToPlay (256, 48000);
    ASSERT_TRUE (media.setLoopRange (0, 12.0 * 3600 * 1000));
    media.startLooping();
    media.setNextReadPosition (twelveHours - 100);
    juce::AudioBuffer<float> buffer (2, 256);
    media.getNextAudioBlock ({ &buffer, 0, 256 });

    EXPECT_EQ (media.getPlayedRanges(), (std::vector<Range> { { twelveHours - 100, 100 }, { 0, 156 } }));
    EXPECT_EQ (media.getNextReadPosition(), 156);
    EXPECT_EQ (media.getLoopCount(), 1);
}

TEST (MediaSource, OnlyStreamedReadersGetABufferingStage)
{
    ombra::MediaSource streamed (new ombra::ExtendedStreamedAudioFormatReader (new source_fixtures::RampReader (100000), true));
    ombra::MediaSource inMemory (memoryReader (100000, 44100));
    EXPECT_TRUE (streamed.hasBufferingStage());
    EXPECT_FALSE (inMemory.hasBufferingStage());

    // Starts as true so that the false expected below must have been written by getBufferedRange.
    // The range itself is a start and a length as fractions of the clip.
    bool complete = true;
    streamed.prepareToPlay (512, 44100);
    const auto range = streamed.getBufferedRange (complete);
    EXPECT_FALSE (complete);
    EXPECT_GE (range.first, 0.0);
    EXPECT_LE (range.first + range.second, 1.0);
}

/** A ramp reader whose reads of the clip's first samples wait until the test lets them through: a
    disk slow at the clip's start, where the kept-ready loop start is read. */
struct RampReaderSlowAtItsStart : source_fixtures::RampReader
{
    static constexpr juce::int64 slowPart = 50000;

    using RampReader::RampReader;

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        // The start of a read alone decides whether it waits. The lock ends with this block, so
        // the read itself runs without it, and the predicate lets reads through at once when
        // release() came first.
        if (start < slowPart)
        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait (lock, [this] { return released; });
        }

        return RampReader::readSamples (d, n, offset, start, count);
    }

    void release()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        released = true;
        // Wakes every waiting read, as more than one thread may be held. Nothing sets released
        // back, so later reads do not wait.
        changed.notify_all();
    }

    struct ReleaseAtTheEnd
    {
        ~ReleaseAtTheEnd() { reader.release(); }
        RampReaderSlowAtItsStart& reader;
    };

    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
};

struct ContinueCase
{
    const char* name;
    juce::int64 at;         // where the clip in play reads next
    bool reversed;
    bool wrapsSoon;         // play reaches the loop's start within the stretch that must be held
};

class ContinuingFromAClipInPlay : public ::testing::TestWithParam<ContinueCase> {};

// A streamed copy of the clip in play can take its place once its window holds what play reads
// next: the window comes to play wherever play stands, and play that wraps soon needs the loop's
// start held too, which a slow disk there holds back.
TEST_P (ContinuingFromAClipInPlay, OnceTheStreamedCopyHoldsWhatPlayReadsNext)
{
    const auto& c = GetParam();
    constexpr juce::int64 length = 400000;
    constexpr double rate = 44100.0;
    const double lengthMs = (double) length * 1000.0 / rate;

    ombra::MediaSource inPlay (memoryReader (length, rate));
    inPlay.prepareToPlay (512, rate);
    // The loop spans the whole clip, so play near the end goes on at sample 0, inside the part
    // that is slow to read.
    inPlay.setLoopRange (0.0, lengthMs);
    inPlay.startLooping();
    inPlay.setReversed (c.reversed);
    inPlay.setNextReadPosition (c.at);

    ombra::MediaSource inMemoryCopy (memoryReader (length, rate));
    EXPECT_TRUE (inMemoryCopy.canContinueFrom (inPlay)) << "a clip read straight from its reader always can";

    auto* reader = new RampReaderSlowAtItsStart (length, rate);
    ombra::MediaSource copy (new ombra::ExtendedStreamedAudioFormatReader (reader, true));
    // The copy lets its filler go only once the slow reads are through.
    const RampReaderSlowAtItsStart::ReleaseAtTheEnd releaseAtTheEnd { *reader };
    // The copy gets the loop range but neither the direction nor startLooping, which are set on
    // inPlay; the answer has to take them from there.
    copy.setLoopRange (0.0, lengthMs);
    // Asked before its first fill, the copy's window starts where play stands.
    EXPECT_FALSE (copy.canContinueFrom (inPlay));
    // Comes after the question above, which places the window. A first fill from sample 0 would
    // wait in the slow reader, and the mid-clip cases could not pass before the release.
    copy.prepareToPlay (512, rate);
    const auto canContinue = [&] { return copy.canContinueFrom (inPlay); };

    if (c.wrapsSoon)
    {
        // Play's side of the wrap is held, its loop start is not.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return canContinue() || copy.holds (c.at, (int) (length - c.at)); }));
        EXPECT_FALSE (canContinue()) << "went on without the loop's start after the wrap";
    }
    else
    {
        // The slow reads are still held back at this point, so a true answer shows that the
        // mid-clip cases do not depend on them.
        EXPECT_TRUE (test_support::runMessageLoopUntil (canContinue)) << "waited for the slow start, which play does not reach";
    }

    reader->release();
    EXPECT_TRUE (test_support::runMessageLoopUntil (canContinue));
}

// Position 200000 is far from both the slow first 50000 samples and the wrap, while 399000 leaves
// 1000 samples before it. The names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P (Places, ContinuingFromAClipInPlay, testing::Values (
    ContinueCase { "ForwardsMidClip", 200000, false, false },
    ContinueCase { "BackwardsMidClip", 200000, true, false },
    ContinueCase { "ForwardsJustBeforeTheLoopWraps", 399000, false, true }),
    [] (const testing::TestParamInfo<ContinueCase>& info) { return std::string (info.param.name); });

TEST (MediaSource, WithoutReaderItIsSilentAndRefusesLoops)
{
    ombra::MediaSource media (nullptr);
    media.prepareToPlay (64, 44100);
    EXPECT_FALSE (media.setLoopRange (0, 10));
    EXPECT_EQ (media.getLengthMs(), 0.0);
    juce::AudioBuffer<float> buffer (2, 64);
    // A stray sample makes sure that silence is written and not just left over from a cleared
    // buffer.
    buffer.setSample (0, 0, 1.0f);
    media.getNextAudioBlock ({ &buffer, 0, 64 });
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

} // namespace media_source_test
