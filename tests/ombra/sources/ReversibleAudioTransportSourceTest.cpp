/*
 * Checks how ombra::ReversibleAudioTransportSource starts, stops, fades and scales a source, and
 * how it converts positions. Requests such as start, stop and setGain are made between blocks, and
 * their effect is read from the next rendered blocks. The ramp source exposes its position, so the
 * tests also see whether the transport pulled it or put it back. A source rate of 0 means
 * positions pass through unconverted; the tests at the end compare that with a real rate and with
 * no source.
 */
#include "ombra/sources/ReversibleAudioTransportSource.h"
#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace reversible_audio_transport_source_test
{

using source_fixtures::rampSample;
using source_fixtures::ReversibleRampSource;

// JUCE delivers change messages later on the message thread and merges those still pending, so the
// count moves only while the message loop runs.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

struct TransportFixture : ::testing::Test
{
    TransportFixture() { transport.prepareToPlay (512, 44100); }

    // A plain member whose address goes to transport, so the fixture keeps ownership; declared
    // first, it also outlives the transport.
    ReversibleRampSource ramp { 1000000 };
    ombra::ReversibleAudioTransportSource transport { &ramp, 0 };
    juce::AudioBuffer<float> buffer { 2, 512 };

    void renderBlock (int n) { transport.getNextAudioBlock ({ &buffer, 0, n }); }
};

TEST_F (TransportFixture, StoppedTransportIsSilentAndStartPlaysTheSource)
{
    buffer.setSample (0, 0, 1.0f);
    renderBlock (512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (ramp.position, 0) << "a stopped transport does not pull its source";

    transport.start (false);
    renderBlock (512);
    renderBlock (512);
    // The second block is checked, so its first sample is 512.
    EXPECT_EQ (buffer.getSample (0, 0), rampSample (512, 0, ramp.length));
    EXPECT_EQ (transport.getNextReadPosition(), 1024);
}

TEST_F (TransportFixture, FadeInRampsTheFirstSamplesOfTheStartingBlock)
{
    struct Case
    {
        int blockSize, rampLength;
    };

    for (const auto c : { Case { 100, 100 }, Case { 512, 256 } })
    {
        ramp.position = 500000;
        transport.stop (false);
        // Lets the stop take effect in a render before the next start, as the transport is still
        // playing on the second pass. Rendering while stopped does not pull the source, so it
        // stays at 500000.
        renderBlock (16);
        transport.start (true);
        renderBlock (c.blockSize);

        for (int i = 0; i < c.blockSize; ++i)
        {
            // The fade-in is 256 samples long but has to end within the starting block, so a block
            // of 100 ramps over 100 samples and reaches its middle gain at 50 instead of 128.
            const float gain = i < c.rampLength ? (float) i / (float) c.rampLength : 1.0f;
            ASSERT_NEAR (buffer.getSample (0, i), gain * rampSample (500000 + i, 0, ramp.length), 1e-6f)
                << "block " << c.blockSize << " sample " << i;
        }
    }
}

TEST_F (TransportFixture, FadeOutStopRendersAtMostAFadeAndKeepsThePosition)
{
    transport.start (false);
    renderBlock (512);
    ASSERT_EQ (ramp.position, 512);

    transport.stop (true);
    renderBlock (512);

    for (int i = 0; i < 512; ++i)
    {
        // The fade continues from 512, where play stood: sample 128 of the block is position 640
        // at gain 0.5, and from sample 256 on the block is silent.
        const float expected = i < 256 ? (1.0f - (float) i / 256.0f) * rampSample (512 + i, 0, ramp.length) : 0.0f;
        ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-6f) << i;
    }

    // The 256 faded samples are read from the source but not counted as played, so the next start
    // repeats them at full gain.
    EXPECT_EQ (ramp.position, 512) << "the fade renders ahead but puts the source back";

    transport.start (false);
    renderBlock (4);
    EXPECT_EQ (buffer.getSample (0, 0), rampSample (512, 0, ramp.length)) << "play resumes where the stop was asked";
}

TEST_F (TransportFixture, StopWithoutFadeIsSilentAtOnce)
{
    transport.start (false);
    renderBlock (512);
    transport.stop (false);
    // Leaves a value in the buffer that the stopped transport has to overwrite.
    buffer.setSample (0, 3, 1.0f);
    renderBlock (512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (ramp.position, 512);
}

TEST_F (TransportFixture, GainChangesRampOverOneBlockThenHold)
{
    transport.start (false);
    renderBlock (512);
    transport.setGain (0.5f);
    renderBlock (512);

    // The gain moves in a straight line from the old value to the new one across the block, so
    // sample 256 has 0.75. The next block starts at 0.5 and stays there.
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (buffer.getSample (1, i), (1.0f - 0.5f * (float) i / 512.0f) * rampSample (512 + i, 1, ramp.length), 1e-6f);

    renderBlock (512);
    EXPECT_NEAR (buffer.getSample (0, 7), 0.5f * rampSample (1024 + 7, 0, ramp.length), 1e-7f);

    transport.setGain (0.0f);
    renderBlock (512);
    // The first block after setGain still ramps down from 0.5; the second is the first to be
    // wholly silent.
    renderBlock (512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

TEST_F (TransportFixture, EveryStateChangeSendsOneChangeMessage)
{
    ChangeCounter counter;
    transport.addChangeListener (&counter);

    transport.start (true);
    renderBlock (512);
    renderBlock (512);
    // The message of the start has to arrive before stop is called, or the two could merge into
    // one and the count would never reach 2.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.changes == 1; }, 30000));

    transport.stop (true);
    renderBlock (512);
    renderBlock (512);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.changes == 2; }, 30000));
    // Delivers whatever is still queued, so that a surplus message would show in the count.
    test_support::runPostedMessages();
    EXPECT_EQ (counter.changes, 2);

    transport.removeChangeListener (&counter);
}

TEST_F (TransportFixture, PlayingAllocatesNothing)
{
    transport.start (false);
    // The starting block is rendered outside the guard; the 100 blocks inside it cover steady
    // play.
    renderBlock (512);
    test_support::AllocationGuard::resetViolations();

    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;

        for (int i = 0; i < 100; ++i)
            renderBlock (512);
    }

    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST (ReversibleAudioTransportSource, WithoutSourceRateEverythingPassesThrough)
{
    ReversibleRampSource ramp (441000);
    ombra::ReversibleAudioTransportSource transport (&ramp, 0);
    EXPECT_EQ (transport.getCurrentPositionMs(), 0.0);
    transport.setPositionMs (1000);
    // Milliseconds cannot be turned into samples before the output rate is known, so the request
    // leaves the source where it was.
    EXPECT_EQ (ramp.position, 0) << "no position before preparation";

    transport.prepareToPlay (512, 48000);
    transport.setNextReadPosition (1234);
    // The output rate of 48000 plays no part here: 1234 reaches the source as it is, and the
    // length stays in source samples.
    EXPECT_EQ (ramp.position, 1234);
    EXPECT_EQ (transport.getTotalLength(), 441000);

    transport.setReversed (true);
    EXPECT_TRUE (ramp.isReversed());
}

TEST (ReversibleAudioTransportSource, WithSourceRatePositionsAreOutputSamples)
{
    ReversibleRampSource ramp (441000);
    ombra::ReversibleAudioTransportSource transport (&ramp, 44100);
    transport.prepareToPlay (512, 48000);

    transport.setNextReadPosition (48000);
    // One second is 48000 output samples but 44100 in the source. The transport converts on the
    // way in and back on the way out, so reading the position returns the 48000 that was set.
    EXPECT_EQ (ramp.position, 44100);
    EXPECT_EQ (transport.getNextReadPosition(), 48000);
    EXPECT_EQ (transport.getTotalLength(), 480000);
    transport.setPositionMs (500);
    // Half a second is 22050 source samples, whatever the output rate.
    EXPECT_EQ (ramp.position, 22050);
    EXPECT_DOUBLE_EQ (transport.getCurrentPositionMs(), 500.0);
}

TEST (ReversibleAudioTransportSource, WithoutSourceItIsSilentAndRemembersDirection)
{
    ombra::ReversibleAudioTransportSource transport (nullptr, 0);
    transport.prepareToPlay (64, 44100);
    transport.start (false);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.setSample (0, 0, 1.0f);
    transport.getNextAudioBlock ({ &buffer, 0, 64 });
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
    EXPECT_EQ (transport.getNextReadPosition(), 0);
    transport.setReversed (true);
    // With no source to ask, the transport has to hold the direction itself.
    EXPECT_TRUE (transport.isReversed());
}

} // namespace reversible_audio_transport_source_test
