/*
 * Checks a sample queue and the recording thread that empties it, using lengths whose sums can be
 * followed by hand. Blocks enter on the caller's thread, through the audio callback or pushBlock,
 * wait in the queue, and come out at writeBlock, where the test sink records only their lengths.
 * Just one test starts the sink's thread; in the other sink tests nothing is written out while
 * they count.
 */
#include "ombra/rec/BufferingAudioSinkThread.h"
#include "ombra/rec/SampleFifo.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace
{

std::vector<const float*> pointersTo (const juce::AudioBuffer<float>& buffer)
{
    // The braces pick the vector's iterator-range constructor, because a pointer to channel
    // pointers is not itself a channel pointer. The result points into the buffer, so it holds
    // only while the buffer lives and keeps its size.
    return { buffer.getArrayOfReadPointers(), buffer.getArrayOfReadPointers() + buffer.getNumChannels() };
}

TEST (SampleFifo, TakesWholeBlocksOnlyUpToItsCapacity)
{
    rec::SampleFifo fifo (2, 131072);
    juce::AudioBuffer<float> block (2, 131000);
    block.clear();
    const auto channels = pointersTo (block);
    ASSERT_TRUE (fifo.write (channels.data(), 131000));
    // 131000 + 512 exceeds 131072, so the block is refused whole: the ready count must stay at
    // 131000 instead of growing by the part that would fit.
    EXPECT_FALSE (fifo.write (channels.data(), 512));
    EXPECT_EQ (fifo.getNumReady(), 131000);
    EXPECT_TRUE (fifo.write (channels.data(), 73));
    EXPECT_EQ (fifo.getFillRatio(), 1.0f);
}

TEST (SampleFifo, SamplesComeOutInOrderAcrossTheWrap)
{
    rec::SampleFifo fifo (2, 1000);
    juce::AudioBuffer<float> in (2, 300), out (2, 300);
    float next = 0.0f, expected = 0.0f;

    // Each round empties the queue again, so 300 samples find room every time, while the 6000 in
    // total pass the 1000-sample end repeatedly, first in the fourth round (900 to 1199). Float
    // holds these whole numbers exactly, so comparing for equality is sound.
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 300; ++i, ++next)
            in.setSample (0, i, next), in.setSample (1, i, -next);
        const std::vector<const float*> channels { in.getReadPointer (0), nullptr };
        ASSERT_TRUE (fifo.write (channels.data(), 300));
        ASSERT_TRUE (fifo.read (out, 0, 300));
        for (int i = 0; i < 300; ++i, ++expected)
        {
            ASSERT_EQ (out.getSample (0, i), expected);
            // A channel the block lacked reads as silence.
            ASSERT_EQ (out.getSample (1, i), 0.0f);
        }
    }
    EXPECT_FALSE (fifo.read (out, 0, 1));
}

/** A sink whose thread keeps the lengths it was handed. */
struct CountingSink : rec::BufferingAudioSinkThread
{
    std::mutex mutex;
    std::vector<int> lengths;
    std::atomic<int> overflows { 0 };
    std::atomic<bool> accepting { true };

    CountingSink() : rec::BufferingAudioSinkThread ("CountingSink") {}
    // The thread calls writeBlock and uses the members here, so it must have ended before they are
    // destroyed; -1 waits for that without a time limit.
    ~CountingSink() override { stopThread (-1); }

    void writeBlock (const juce::AudioBuffer<float>& block) override
    {
        // The lengths are appended on the sink's thread and read on the test's, hence the lock
        // here and the copy made under it in written().
        const std::lock_guard<std::mutex> sl (mutex);
        lengths.push_back (block.getNumSamples());
    }
    // Counts lost blocks, not samples, so one refused push of 512 adds 1.
    void handleOverflow (int) override { ++overflows; }
    bool isAcceptingBlocks() const override { return accepting.load(); }

    std::vector<int> written()
    {
        const std::lock_guard<std::mutex> sl (mutex);
        return lengths;
    }
};

void push (CountingSink& sink, int blocks, int length, int channels = 2)
{
    juce::AudioBuffer<float> block (channels, length);
    block.clear();
    for (int i = 0; i < blocks; ++i)
        sink.audioDeviceIOCallbackWithContext (block.getArrayOfReadPointers(), channels, block.getArrayOfWritePointers(),
                                               channels, length, {});
}

TEST (BufferingAudioSinkThread, WritesInFullBlocksAndDrainsTheRest)
{
    CountingSink sink;
    sink.setInputChannels (3);
    sink.prepareToRecord (44100.0, 512);
    push (sink, 33, 512);

    // 16896 samples: one full block for the thread, 512 left until the drain.
    sink.startThread();
    while (sink.getNumReady() > 512)
        juce::Thread::sleep (1);
    // The ready count can fall before writeBlock has returned. Waiting for the thread to end puts
    // the 16384 in the list first and leaves drain() as the only reader for the last 512.
    sink.stopThread (-1);
    sink.drain();
    EXPECT_EQ (sink.written(), (std::vector<int> { 16384, 512 }));
}

TEST (BufferingAudioSinkThread, NothingEntersWithoutChannelsOrWhileRefused)
{
    CountingSink sink;
    sink.prepareToRecord (44100.0, 256);
    push (sink, 10, 256);
    EXPECT_EQ (sink.getNumReady(), 0);

    sink.setInputChannels (3);
    sink.accepting = false;
    push (sink, 10, 256);
    EXPECT_EQ (sink.getNumReady(), 0);
}

TEST (BufferingAudioSinkThread, AFullFifoLosesTheBlockAndSaysSo)
{
    CountingSink sink;
    sink.setInputChannels (3);
    sink.prepareToRecord (44100.0, 512);
    // 256 * 512 = 131072 fills the queue to the last sample without a loss, so the single block
    // after it finds no room.
    push (sink, 256, 512);
    EXPECT_EQ (sink.overflows.load(), 0);
    push (sink, 1, 512);
    EXPECT_EQ (sink.overflows.load(), 1);
    EXPECT_EQ (sink.getNumReady(), 131072);
}

// The message thread changes the channels while the audio thread pushes without pause: the audio
// thread never waits for it; each block either enters or is counted as lost.
TEST (BufferingAudioSinkThread, BlocksPushedWhileTheChannelsChangeEnterOrAreCountedAsLost)
{
    CountingSink sink;
    sink.setInputChannels (3);
    sink.prepareToRecord (44100.0, 64);
    std::atomic<bool> done { false };
    std::atomic<int> pushes { 0 }, entered { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        while (! done.load())
        {
            if (sink.pushBlock (block))
                ++entered;
            ++pushes;
        }
    });
    // The changes start once the audio thread is pushing, or they could all be over before it is.
    while (pushes.load() == 0)
        std::this_thread::yield();
    // The sink starts at 3 and i = 0 sets 1, so each of the 300 calls really changes the setting.
    for (int i = 0; i < 300; ++i)
        sink.setInputChannels (i % 2 == 0 ? 1 : 3);
    done = true;
    // The counters are raised one after another, so their sum matches the pushes only once the
    // thread has ended.
    audio.join();
    EXPECT_GT (pushes.load(), 0);
    EXPECT_EQ (entered.load() + sink.overflows.load(), pushes.load());
}

} // namespace
