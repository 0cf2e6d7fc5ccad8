/*
 * Exercises the recorder's writing thread without starting it: the tests call its writing and
 * overflow routines themselves, so each result is there when the call returns. A test opens
 * outputs by a bit mask of sources, pushes in blocks, reads counters, markers and paths, and
 * closes the outputs. The mask uses 1 for channel A, 2 for channel B and 4 for the master mix.
 */
#include "RecordingFixtures.h"

#include "ombra/rec/RecorderThread.h"

#include <gtest/gtest.h>

namespace
{

/** Reaches the thread's writing routine directly, as its own thread would. */
struct DirectThread : rec::RecorderThread
{
    using rec::RecorderThread::handleOverflow;
    using rec::RecorderThread::writeBlock;
};

// The folder is declared before the thread, so it is destroyed after it, once the thread has let
// go of its files.
struct RecorderThreadFixture : testing::Test
{
    recording_fixtures::TempFolder folder;
    DirectThread thread;

    RecorderThreadFixture()
    {
        thread.setFolder (folder.get().getFullPathName());
        // A bit mask, not a count: bits 0 and 1 select the first two inputs, channel A's pair.
        thread.setInputChannels (3);
        thread.prepareToRecord (44100.0, 256);
    }

    // Silent but for one sample in the middle of the second channel, so a peak search that skipped
    // a channel or part of the block would miss it.
    juce::AudioBuffer<float> block (float peak, int length = 512)
    {
        juce::AudioBuffer<float> b (2, length);
        b.clear();
        b.setSample (1, length / 2, peak);
        return b;
    }
};

TEST_F (RecorderThreadFixture, OpeningAgainKeepsRunningFilesAndClosesDroppedOnes)
{
    ASSERT_TRUE (thread.openOutputs (nullptr, 1 | 4));
    const auto paths = thread.getPaths();
    EXPECT_TRUE (paths[rec::RecorderThread::channelA].endsWith ("Marlowfen Recording.wav"));
    EXPECT_TRUE (paths[rec::RecorderThread::masterMix].endsWith ("Master Mix.wav"));

    // Leaves out bit 4, so the master mix is closed. Nothing was written to it, and its empty file
    // goes too, while channel A keeps its path.
    ASSERT_TRUE (thread.openOutputs (nullptr, 1));
    EXPECT_EQ (thread.getPaths()[rec::RecorderThread::channelA], paths[rec::RecorderThread::channelA]);
    EXPECT_TRUE (thread.getPaths()[rec::RecorderThread::masterMix].isEmpty());
    EXPECT_FALSE (juce::File (paths[rec::RecorderThread::masterMix]).exists());
    EXPECT_FALSE (thread.openOutputs (nullptr, 0));
    thread.closeAll();
}

TEST_F (RecorderThreadFixture, WaitingForASignalDiscardsBlocksAtOrBelowTheThreshold)
{
    thread.setAutoStart (true);
    ASSERT_TRUE (thread.openOutputs (nullptr, 1));
    thread.setWatch (rec::RecorderThread::channelA, true);

    // Exactly at the threshold still counts as silence; the block is thrown away and not counted.
    thread.writeBlock (block (0.00001f));
    EXPECT_TRUE (thread.isWaitingForSignal());
    EXPECT_TRUE (thread.isPaused());
    EXPECT_EQ (thread.getSamplesWritten(), 0);

    thread.writeBlock (block (0.0000101f));
    EXPECT_FALSE (thread.isWaitingForSignal());
    EXPECT_FALSE (thread.isPaused());
    // The block that ends the wait is itself recorded whole, so a take does not lose its first
    // signal.
    EXPECT_EQ (thread.getSamplesWritten(), 512);
    EXPECT_TRUE (thread.closeAll().allHeldAudio());
}

TEST_F (RecorderThreadFixture, AWatchedSourceWithoutChannelsIsSilent)
{
    // Channel B is watched and recorded, but the FIFO carries only channel A's pair.
    thread.setAutoStart (true);
    thread.setWatch (rec::RecorderThread::auxInput, false);
    thread.setWatch (rec::RecorderThread::channelB, true);
    // Opens channel B. The 0.5 peak lies in channel A's pair, so mistaking it for B's signal would
    // end the wait.
    ASSERT_TRUE (thread.openOutputs (nullptr, 2));
    thread.writeBlock (block (0.5f));
    EXPECT_TRUE (thread.isWaitingForSignal());
    thread.closeAll();
}

TEST_F (RecorderThreadFixture, OnlyTheFirstOverflowOfARecordingLeavesAMarker)
{
    ASSERT_TRUE (thread.openOutputs (nullptr, 1));
    thread.writeBlock (block (0.5f));
    thread.handleOverflow (256);
    thread.handleOverflow (256);
    // The writing thread sets the marker where it stands when it next writes.
    EXPECT_TRUE (thread.getMarkers().empty());
    thread.writeBlock (block (0.5f));
    thread.handleOverflow (256);
    thread.writeBlock (block (0.5f));
    const auto markers = thread.getMarkers();
    ASSERT_EQ (markers.size(), 1u);
    EXPECT_EQ (markers[0].text, "Error occurred");
    // 512 samples were written before the first overflow, so the marker stands there, although
    // 1536 are written by now.
    EXPECT_EQ (markers[0].position, 512);
    EXPECT_EQ (thread.getFifoHealth(), -3.0f);
    EXPECT_EQ (thread.getStatus().lastMarkerPosition, 512);
    // Every overflow counts towards the loss, with or without a marker: 3 x 256 = 768. Health went
    // down to -3 over the same three, and closing sets it back to 0.
    EXPECT_EQ (thread.closeAll().lostSamples, 768);
    EXPECT_EQ (thread.getFifoHealth(), 0.0f);
}

TEST_F (RecorderThreadFixture, GainZeroWritesSilence)
{
    thread.setGain (0.0);
    ASSERT_TRUE (thread.openOutputs (nullptr, 1));
    const auto path = thread.getPaths()[rec::RecorderThread::channelA];
    thread.writeBlock (block (0.5f));
    thread.closeAll();
    const auto samples = recording_fixtures::readBack (juce::File (path));
    // Zero gain must still write all 512 samples; the length is checked first because an empty
    // buffer would also have no magnitude.
    ASSERT_EQ (samples.getNumSamples(), 512);
    EXPECT_EQ (samples.getMagnitude (0, 512), 0.0f);
}

TEST_F (RecorderThreadFixture, TheRemainingTimeNeverGoesNegative)
{
    ASSERT_TRUE (thread.openOutputs (nullptr, 1));
    for (int i = 0; i < 16; ++i)
    {
        thread.writeBlock (block (0.5f, 16384));
        EXPECT_GE (thread.getRemainingSeconds(), 0.0) << i;
    }
    // 16 x 16384 = 262144 samples, about 5.94 seconds. The loop does not take that long, so the
    // elapsed time has to come from samples written and not from a clock.
    EXPECT_NEAR (thread.getElapsedSeconds(), 16 * 16384 / 44100.0, 1e-9);
    thread.closeAll();
}

TEST_F (RecorderThreadFixture, QualityOptionsComeFromTheFormat)
{
    EXPECT_TRUE (thread.getQualityOptions().isEmpty());
    // Without a format that offers names, the index itself is returned as text.
    EXPECT_EQ (thread.getQualityOptionName (3), "3");
    thread.setFormat (ombra::Recorder::createFormat (ombra::Recorder::aac));
    EXPECT_EQ (thread.getQualityOptionName (3), "128 kbps");
    // An index past the end gives the last name, not an empty string.
    EXPECT_EQ (thread.getQualityOptionName (99), "320 kbps");
}

} // namespace
