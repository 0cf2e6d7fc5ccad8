#include "ombra/sources/BidirectionalBufferingAudioSource.h"
#include "ombra/sources/CircularAudioBuffer.h"
#include "ombra/sources/ReversibleAudioSourceAdapter.h"
#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace bidirectional_buffering_audio_source_test
{

using source_fixtures::rampSample;

/** Where the watching thread puts what it read, so that the read is not optimised away. */
std::atomic<juce::int64> watchedLength { 0 };

/** A ramp reader whose reads wait for permits from the test, so that each fill step of the buffering
    thread happens exactly when the test allows it. */
struct GatedRampReader : source_fixtures::RampReader
{
    using RampReader::RampReader;

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        {
            std::unique_lock<std::mutex> lock (mutex);
            ++waiting;
            changed.wait (lock, [this] { return open || permits > 0; });
            --waiting;

            if (! open)
                --permits;
        }

        return RampReader::readSamples (d, n, offset, start, count);
    }

    void allow (int reads)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        permits += reads;
        changed.notify_all();
    }

    /** A read is held at the gate. */
    bool isWaiting()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return waiting > 0 && permits == 0;
    }

    void openGate() { setGate (true); }
    /** Reads wait for permits again: the disk has become slow. */
    void closeGate() { setGate (false); }

    void setGate (bool shouldBeOpen)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        open = shouldBeOpen;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    int permits = 0, waiting = 0;
    bool open = false;
};

bool waitUntil (const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

struct BufferingFixture : ::testing::Test
{
    explicit BufferingFixture (juce::int64 length = 1000000)
        : reader (new GatedRampReader (length)),
          readerSource (new juce::AudioFormatReaderSource (reader, true)),
          buffering (std::make_unique<ombra::BidirectionalBufferingAudioSource> (readerSource, true, 2, 65536))
    {
        buffering->prepareToPlay (512, 44100);
    }

    ~BufferingFixture() override
    {
        reader->openGate();
        buffering.reset();
    }

    bool waitForRange (juce::int64 start, juce::int64 end)
    {
        return waitUntil ([&] { return buffering->getBufferedRange() == juce::Range<juce::int64> (start, end); });
    }

    void renderBlock (int n = 512) { buffering->getNextAudioBlock ({ &buffer, 0, n }); }

    GatedRampReader* reader;
    juce::AudioFormatReaderSource* readerSource;
    std::unique_ptr<ombra::BidirectionalBufferingAudioSource> buffering;
    juce::AudioBuffer<float> buffer { 2, 512 };
};

/** The gain of the k-th sample (from 1) that sounds after a missing one, or before one with a fade
    of the given length. */
float rampGain (juce::int64 k, int fade = ombra::BidirectionalBufferingAudioSource::joinFadeLength)
{
    return std::min (1.0f, (float) k / (float) fade);
}

::testing::AssertionResult isTheFileAtGain (float heard, juce::int64 p, juce::int64 length, float gain)
{
    const auto wanted = rampSample (p, 0, length) * gain;

    if (std::abs (heard - wanted) <= 1.0e-6f * std::abs (wanted))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "sample " << p << " is " << heard << ", the file's at gain " << gain << " is " << wanted;
}

TEST_F (BufferingFixture, PlaysSilenceInPlaceUntilTheWindowIsFilledAndThenJoinsWherePlayHasReached)
{
    buffer.setSample (0, 0, 1.0f);
    renderBlock();
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_FALSE (buffering->holds (0, 512));
    EXPECT_EQ (buffering->getNextReadPosition(), 512) << "the silent block kept time";

    reader->allow (1);
    ASSERT_TRUE (waitForRange (0, 8192));
    EXPECT_TRUE (buffering->holds (512, 512));
    renderBlock();

    // The sound joins on a fade-in rather than stepping out of silence.
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE (isTheFileAtGain (buffer.getSample (0, i), 512 + i, reader->lengthInSamples, rampGain (i + 1))) << i;

    EXPECT_EQ (buffering->getNextReadPosition(), 1024);
}

/** Play that comes to where the window (around 100000) begins or ends, reading blocks the way it
    goes as the reversing stage does. */
struct Edge
{
    const char* name;
    juce::int64 from;
    bool backwards;
    int blockSize;
    /** The first sample played that sounds after silence, or is silent after sound. */
    int edge;
    bool joins;
    /** The ramp's length: a fade-out has only the samples before the gap in the block it is in. */
    int ramp;
};

class WindowEdges : public BufferingFixture, public ::testing::WithParamInterface<Edge> {};

TEST_P (WindowEdges, SoundJoiningAfterMissingSamplesFadesInAndSoundStoppingInItsBlockFadesOut)
{
    const auto& edge = GetParam();
    // The filler's first step, at 0, waits at the gate; the second restarts the window at 100000, and
    // every step after waits: what is missing stays missing.
    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));
    buffering->setNextReadPosition (100000);
    reader->allow (2);
    ASSERT_TRUE (waitForRange (95904, 104096));
    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));

    buffering->setPlaysBackwards (edge.backwards);
    ombra::ReversibleAudioSourceAdapter play (buffering.get(), false);
    play.setReversed (edge.backwards);
    play.setNextReadPosition (edge.from);
    const auto length = reader->lengthInSamples;
    const int samples = edge.edge + 2 * ombra::BidirectionalBufferingAudioSource::joinFadeLength;
    juce::AudioBuffer<float> played (2, samples + edge.blockSize);

    for (int at = 0; at < samples; at += edge.blockSize)
        play.getNextAudioBlock ({ &played, at, edge.blockSize });

    for (int k = 0; k < samples; ++k)
    {
        const auto p = edge.backwards ? edge.from - 1 - k : edge.from + k;
        const auto gain = edge.joins ? (k < edge.edge ? 0.0f : rampGain (k - edge.edge + 1))
                                     : (k >= edge.edge ? 0.0f : rampGain (edge.edge - k, edge.ramp));
        ASSERT_TRUE (isTheFileAtGain (played.getSample (0, k), p, length, gain)) << "the " << k << "th sample played";
    }
}

INSTANTIATE_TEST_SUITE_P (Buffering, WindowEdges, testing::Values (
    Edge { "JoinAfterASilentBlock", 95904 - 512, false, 512, 512, true, 220 },
    Edge { "JoinInsideABlock", 95904 - 100, false, 512, 100, true, 220 },
    Edge { "JoinOverBlocksShorterThanTheFade", 95904 - 64, false, 64, 64, true, 220 },
    Edge { "JoinBackwardsAfterASilentBlock", 104096 + 512, true, 512, 512, true, 220 },
    Edge { "JoinBackwardsOverBlocksShorterThanTheFade", 104096 + 64, true, 64, 64, true, 220 },
    Edge { "StopInsideABlock", 103800, false, 512, 296, false, 220 },
    Edge { "StopBackwardsInsideABlock", 96212, true, 512, 308, false, 220 },
    Edge { "StopWithFewerSamplesThanTheFadeLeftInTheBlock", 103900, false, 512, 196, false, 196 }),
    [] (const testing::TestParamInfo<Edge>& info) { return std::string (info.param.name); });

TEST_F (BufferingFixture, FarSeeksRestartTheWindowAroundThePosition)
{
    reader->allow (1);
    ASSERT_TRUE (waitForRange (0, 8192));

    // Once the thread waits to extend the first window, that step lands before the restart.
    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));
    buffering->setNextReadPosition (100000);
    reader->allow (2);
    ASSERT_TRUE (waitForRange (95904, 104096));

    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));
    buffering->setNextReadPosition (1000);
    reader->allow (2);
    ASSERT_TRUE (waitForRange (0, 8192));
}

TEST_F (BufferingFixture, PlayingKeepsHalfTheRingOnEachSide)
{
    reader->openGate();
    buffering->setNextReadPosition (500000);
    ASSERT_TRUE (waitUntil ([&] { return buffering->getBufferedRange().getLength() >= 65536 - 8192; }));

    for (int i = 0; i < 64; ++i)
        renderBlock();

    // Blocks beyond the window's end hold the position, so ask where play is.
    const juce::int64 position = buffering->getNextReadPosition();
    EXPECT_GT (position, 500000);
    ASSERT_TRUE (waitUntil ([&] {
        const auto r = buffering->getBufferedRange();
        return r.getEnd() - position >= 32768 - 8192 && position - r.getStart() >= 32768 - 8192;
    }));

    const auto r = buffering->getBufferedRange();
    EXPECT_LE (r.getEnd() - position, 32768 + 8192);
    EXPECT_LE (position - r.getStart(), 32768 + 8192);
}

TEST_F (BufferingFixture, PlayingBackwardsOverTheWindowStartExtendsItBackwards)
{
    reader->openGate();
    buffering->setNextReadPosition (500000);
    ASSERT_TRUE (waitUntil ([&] { return buffering->getBufferedRange().getLength() >= 65536 - 8192; }));
    const auto before = buffering->getBufferedRange();

    buffering->setNextReadPosition (before.getStart() + 100);
    ASSERT_TRUE (waitUntil ([&] { return buffering->getBufferedRange().getStart() <= before.getStart() - 16384; }));
    EXPECT_LT (buffering->getBufferedRange().getEnd(), before.getEnd()) << "the far end gives way";
}

struct ShortClipFixture : BufferingFixture
{
    ShortClipFixture() : BufferingFixture (150000) {}
};

TEST_F (ShortClipFixture, PlayingToTheEndFillsTheWindowUpToTheEnd)
{
    // The window settles around the position, a little short of the end of the file, and the filler
    // goes idle: only the blocks played can call it back for the rest, and each block waits for
    // that before it is rendered.
    reader->openGate();
    const auto length = reader->lengthInSamples;
    const juce::int64 half = 65536 / 2, start = length - half - 1000;
    buffering->setNextReadPosition (start);
    ASSERT_TRUE (waitForRange (start - half, start + half));

    for (juce::int64 p = start; p < length; p += 128)
    {
        const auto n = (int) std::min ((juce::int64) 128, length - p);
        ASSERT_TRUE (waitUntil ([&] { return buffering->getBufferedRange().contains ({ p, p + n }); })) << p;
        renderBlock (n);

        for (int i = 0; i < n; ++i)
            ASSERT_EQ (buffer.getSample (0, i), rampSample (p + i, 0, length)) << (p + i);
    }

    EXPECT_EQ (buffering->getBufferedRange().getEnd(), length);
}

/** Renders blocks of 128 from the position on a thread of their own, as the device would, and says
    whether they all came back while the reader's read was held; the read is let go either way. */
bool blocksReturnWhileReadIsHeld (ombra::BidirectionalBufferingAudioSource& buffering, GatedRampReader& reader,
                                  juce::AudioBuffer<float>& buffer, int blocks)
{
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < blocks; ++b)
            buffering.getNextAudioBlock ({ &buffer, b * 128, 128 });
        done = true;
    });

    const bool returned = waitUntil ([&] { return done.load(); }) && reader.isWaiting();
    reader.openGate();
    audio.join();
    return returned;
}

TEST_F (BufferingFixture, ReadHeldInTheFileNeverHoldsUpTheAudioThread)
{
    // The filler's first step, at 0, waits at the gate; the second restarts the window at the position.
    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));
    buffering->setNextReadPosition (100000);
    reader->allow (2);
    ASSERT_TRUE (waitForRange (95904, 104096));
    // The filler's next step is now stuck in the file.
    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));
    test_support::AllocationGuard::resetViolations();

    juce::AudioBuffer<float> played (2, 32 * 128);
    ASSERT_TRUE (blocksReturnWhileReadIsHeld (*buffering, *reader, played, 32)) << "a block waited for the filler";

    EXPECT_EQ (buffering->getNextReadPosition(), 100000 + 32 * 128);
    for (int i = 0; i < played.getNumSamples(); ++i)
        ASSERT_EQ (played.getSample (0, i), rampSample (100000 + i, 0, reader->lengthInSamples)) << i;
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST_F (BufferingFixture, AFileStuckOnItsDiskHoldsUpNoOtherClipsComingOrGoing)
{
    // This clip's filler waits in its file: a spun-down or unplugged drive.
    ASSERT_TRUE (waitUntil ([&] { return reader->isWaiting(); }));

    // Meanwhile other clips are loaded, prepared again and unloaded on a loader thread, as the
    // program does; the loader counts its steps, so a wait for the stuck file fails, not hangs.
    std::atomic<int> stepsDone { 0 };
    std::thread loader ([&] {
        for (int clip = 0; clip < 3; ++clip)
        {
            auto other = std::make_unique<ombra::BidirectionalBufferingAudioSource> (
                new juce::AudioFormatReaderSource (new GatedRampReader (100000), true), true, 2, 65536);
            other->prepareToPlay (512, 44100);
            other->prepareToPlay (256, 48000);
            other->releaseResources();
            other.reset();
            ++stepsDone;
        }
    });

    const bool allDone = waitUntil ([&] { return stepsDone.load() == 3; });
    reader->openGate();
    loader.join();
    ASSERT_TRUE (allDone) << "clips loaded and unloaded before the stuck file let go: " << stepsDone.load();
    EXPECT_TRUE (waitUntil ([&] { return buffering->holds (0, 8192); })) << "the stuck clip is filled once its disk answers";
}

TEST_F (BufferingFixture, BlocksInsideTheWindowPlayWhileOtherThreadsWatchIt)
{
    // The user interface asks for the buffered range while the pad plays; the filler keeps filling.
    reader->openGate();
    buffering->setNextReadPosition (300000);
    ASSERT_TRUE (waitUntil ([&] { return buffering->getBufferedRange().getLength() >= 65536 - 8192; }));

    std::atomic<bool> watching { true };
    std::atomic<juce::int64> looks { 0 };
    std::thread display ([&] {
        while (watching)
        {
            watchedLength = buffering->getBufferedRange().getLength();
            ++looks;
        }
    });
    ASSERT_TRUE (waitUntil ([&] { return looks.load() > 0; }));

    juce::int64 p = 300000;
    for (int block = 0; block < 2000; ++block)
    {
        ASSERT_TRUE (waitUntil ([&] { return buffering->getBufferedRange().contains ({ p, p + 128 }); })) << p;
        renderBlock (128);
        ASSERT_EQ (buffering->getNextReadPosition(), p + 128) << "block " << block << " skipped";
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (buffer.getSample (0, i), rampSample (p + i, 0, reader->lengthInSamples)) << (p + i);
        p += 128;
    }

    watching = false;
    display.join();
}

/** Each of the n samples from the position must be the file's sample there at a gain from 0 to 1:
    whole, faded where the sound joins or stops, or silent. The file's ramp rises: a sample of a later
    place reads as a gain above 1. */
::testing::AssertionResult isTheFileOrSilence (const juce::AudioBuffer<float>& block, juce::int64 from, int n, juce::int64 length)
{
    for (int i = 0; i < n; ++i)
    {
        const auto gain = block.getSample (0, i) / rampSample (from + i, 0, length);

        if (! (gain >= 0.0f && gain <= 1.0f + 1.0e-6f))
            return ::testing::AssertionFailure() << "sample " << i << " of the block from " << from << " is from elsewhere";
    }

    return ::testing::AssertionSuccess();
}

/** Which way play goes from the starts kept ready. */
struct StartsDirection
{
    const char* name;
    bool backwards;
};

class KnownStarts : public BufferingFixture, public ::testing::WithParamInterface<StartsDirection> {};

TEST_P (KnownStarts, AreHeldFromTheirFirstSampleWhilePlayIsElsewhereAndTheDiskIsSlow)
{
    const bool backwards = GetParam().backwards;
    const int ready = ombra::BidirectionalBufferingAudioSource::readyLength;
    const auto length = reader->lengthInSamples;
    // Backwards, a start goes down from the clip's end or the loop's, reading the samples before them.
    const juce::int64 clipStart = backwards ? length : 0, loopStart = backwards ? 300000 : 200000;
    const juce::int64 firstHeld = backwards ? loopStart - ready : loopStart;

    reader->openGate();
    buffering->setPlaysBackwards (backwards);
    buffering->keepReady (0, clipStart);
    buffering->keepReady (1, loopStart);
    buffering->setNextReadPosition (500000);
    ASSERT_TRUE (waitUntil ([&] {
        return buffering->holds (backwards ? length - ready : 0, ready) && buffering->holds (firstHeld, ready)
            && buffering->getBufferedRange().getLength() >= 65536 - 8192;
    }));

    // From here on every read of the file waits: what the starts hold is all a start has at first.
    reader->closeGate();
    ombra::ReversibleAudioSourceAdapter play (buffering.get(), false);
    play.setReversed (backwards);

    for (const auto start : { clipStart, loopStart })
    {
        play.setNextReadPosition (start);

        for (int k = 0; k < ready; k += 512)
        {
            play.getNextAudioBlock ({ &buffer, 0, 512 });
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (0, i), rampSample (backwards ? start - 1 - k - i : start + k + i, 0, length))
                    << "the " << (k + i) << "th sample from " << start;
        }
    }

    EXPECT_FALSE (buffering->holds (backwards ? 200000 : 300000, 512)) << "only the starts were kept";
}

INSTANTIATE_TEST_SUITE_P (Buffering, KnownStarts, testing::Values (StartsDirection { "Forwards", false },
                                                                   StartsDirection { "Backwards", true }),
                          [] (const testing::TestParamInfo<StartsDirection>& info) { return std::string (info.param.name); });

/** The loop's start kept ready moves from its start to its end when play turns round, and the samples
    of the old side are never heard for the new one's. */
TEST_F (BufferingFixture, TurningRoundKeepsTheLoopsEndReadyInPlaceOfItsStart)
{
    reader->openGate();
    const int ready = ombra::BidirectionalBufferingAudioSource::readyLength;
    const juce::int64 loopEnd = 300000;
    buffering->setNextReadPosition (600000);
    buffering->keepReady (1, 200000);
    ASSERT_TRUE (waitUntil ([&] { return buffering->holds (200000, ready); }));

    buffering->setPlaysBackwards (true);
    buffering->keepReady (1, loopEnd);
    ASSERT_TRUE (waitUntil ([&] { return buffering->holds (loopEnd - ready, ready); }));
    EXPECT_FALSE (buffering->holds (200000, 512)) << "the ring went over to the loop's end";
}

TEST_F (BufferingFixture, AStartKeptReadyElsewhereNeverPlaysTheSamplesOfTheOldPlace)
{
    reader->openGate();
    buffering->setNextReadPosition (600000);
    buffering->keepReady (1, 100000);
    ASSERT_TRUE (waitUntil ([&] { return buffering->holds (100000, ombra::BidirectionalBufferingAudioSource::readyLength); }));

    // The loop moves while its old start is played: each block is the file there, or silence.
    reader->closeGate();
    buffering->keepReady (1, 300000);
    buffering->setNextReadPosition (100000);
    std::atomic<bool> moved { false };
    std::thread gate ([&] {
        waitUntil ([&] { return reader->isWaiting(); });
        reader->openGate();
        moved = true;
    });

    for (juce::int64 p = 100000; p < 100000 + 64 * 512; p += 512)
    {
        renderBlock();
        ASSERT_TRUE (isTheFileOrSilence (buffer, p, 512, reader->lengthInSamples));
    }

    gate.join();
    ASSERT_TRUE (waitUntil ([&] { return buffering->holds (300000, ombra::BidirectionalBufferingAudioSource::readyLength); }));
    // A jump there is heard from its first sample as the file has it.
    buffering->setNextReadPosition (300000);
    renderBlock();
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE (isTheFileAtGain (buffer.getSample (0, i), 300000 + i, reader->lengthInSamples, 1.0f)) << i;
}

TEST (CircularAudioBuffer, HoldsEachPositionInItsOwnSlotAcrossTheWrap)
{
    ombra::CircularAudioBuffer ring;
    ring.setSize (2, 10);
    EXPECT_EQ (ring.getCapacity(), 10);

    source_fixtures::RampSource ramp (100);
    // Positions 26..35 fill the ring at both ends: 30..35 first, then 26..29 before them.
    ring.writeFrom (ramp, 30, 6);
    ring.writeFrom (ramp, 26, 4);
    juce::AudioBuffer<float> out (2, 10);
    ring.read (26, 10, out, 0);

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (out.getSample (0, i), rampSample (26 + i, 0, 100)) << i;
        EXPECT_EQ (out.getSample (1, i), rampSample (26 + i, 1, 100)) << i;
    }

    // Three positions further on take the slots of the three oldest; the rest stay in place.
    ring.writeFrom (ramp, 36, 3);
    ring.read (29, 10, out, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (out.getSample (0, i), rampSample (29 + i, 0, 100)) << i;

    // More than the capacity writes only what fits.
    ring.writeFrom (ramp, 50, 25);
    ring.read (50, 10, out, 0);
    EXPECT_EQ (out.getSample (0, 9), rampSample (59, 0, 100));
}

} // namespace bidirectional_buffering_audio_source_test
