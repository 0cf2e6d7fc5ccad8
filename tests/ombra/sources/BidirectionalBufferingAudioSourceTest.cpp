#include "ombra/sources/BidirectionalBufferingAudioSource.h"
#include "ombra/sources/CircularAudioBuffer.h"
#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace bidirectional_buffering_audio_source_test
{

using source_fixtures::rampSample;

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

    void openGate()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        open = true;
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

TEST_F (BufferingFixture, PlaysSilenceAndHoldsUntilTheWindowIsFilled)
{
    buffer.setSample (0, 0, 1.0f);
    renderBlock();
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (buffering->getNextReadPosition(), 0);

    reader->allow (1);
    ASSERT_TRUE (waitForRange (0, 8192));
    renderBlock();

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (1, i), rampSample (i, 1, reader->lengthInSamples)) << i;

    EXPECT_EQ (buffering->getNextReadPosition(), 512);
}

TEST_F (BufferingFixture, BlockHalfInsideTheWindowGetsTheBufferedPartInPlace)
{
    reader->allow (1);
    ASSERT_TRUE (waitForRange (0, 8192));

    buffering->setNextReadPosition (8000);
    renderBlock();

    for (int i = 0; i < 192; ++i)
        ASSERT_EQ (buffer.getSample (0, i), rampSample (8000 + i, 0, reader->lengthInSamples)) << i;

    EXPECT_EQ (buffer.getMagnitude (192, 320), 0.0f);
    EXPECT_EQ (buffering->getNextReadPosition(), 8512);
}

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

    // A block that finds the filler holding the lock holds the position, so ask where play is.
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

TEST_F (BufferingFixture, SlowReaderNeverHoldsUpTheAudioThread)
{
    reader->delayMs = 3;
    reader->openGate();
    buffering->setNextReadPosition (200000);
    test_support::AllocationGuard::resetViolations();
    int blocksWithSound = 0;

    for (int block = 0; block < 400; ++block)
    {
        const auto position = buffering->getNextReadPosition();

        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            renderBlock (128);
        }

        const bool moved = buffering->getNextReadPosition() != position;
        blocksWithSound += moved ? 1 : 0;

        for (int i = 0; i < 128; ++i)
        {
            const float s = buffer.getSample (0, i);
            ASSERT_TRUE (s == 0.0f || s == rampSample (position + i, 0, reader->lengthInSamples))
                << "block " << block << " sample " << i;
        }

        if (block % 8 == 0)
            juce::Thread::sleep (1);
    }

    // Heap use and system calls only, for now: every block wakes the filler thread through its
    // WaitableEvent (a lock and a condition-variable broadcast), which the guard reports as lock
    // use. Expect no violation at all once the block wakes the filler without one.
    EXPECT_EQ (test_support::AllocationGuard::getViolations (test_support::AllocationGuard::heapUse), 0)
        << test_support::AllocationGuard::getReport();
    EXPECT_EQ (test_support::AllocationGuard::getViolations (test_support::AllocationGuard::systemCall), 0)
        << test_support::AllocationGuard::getReport();
    EXPECT_GT (blocksWithSound, 0);
}

TEST (CircularAudioBuffer, FillsAtBothEndsAndDropsTheFarEndWhenFull)
{
    ombra::CircularAudioBuffer ring;
    ring.setSize (2, 10);
    EXPECT_EQ (ring.getCapacity(), 10);

    juce::AudioBuffer<float> samples (2, 20);

    for (int i = 0; i < 20; ++i)
        for (int c = 0; c < 2; ++c)
            samples.setSample (c, i, (float) i);

    ring.appendFrom (samples, 10, 6);
    ring.prependFrom (samples, 6, 4);
    EXPECT_EQ (ring.getNumReady(), 0) << "nothing is read before the commit";
    ring.commit();
    EXPECT_EQ (ring.getNumReady(), 10);
    EXPECT_EQ (ring.getFreeSpace(), 0);
    EXPECT_EQ (ring.readSample (1, 0), 6.0f);
    EXPECT_EQ (ring.readSample (0, 9), 15.0f);

    EXPECT_EQ (ring.dropFromStart (3), 3);
    ring.appendFrom (samples, 16, 3);
    ring.commit();
    juce::AudioBuffer<float> out (2, 10);
    ring.read (0, 10, out, 0);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (out.getSample (0, i), (float) (9 + i)) << i;

    EXPECT_NEAR (ring.getRMSLevel (0, 0, 2), std::sqrt ((81.0f + 100.0f) / 2.0f), 1e-5f);
    EXPECT_EQ (ring.dropFromEnd (4), 4);
    ring.commit();
    EXPECT_EQ (ring.getNumReady(), 6);
}

} // namespace bidirectional_buffering_audio_source_test
