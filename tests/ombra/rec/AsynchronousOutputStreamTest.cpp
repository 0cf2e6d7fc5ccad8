/*
 * Checks that bytes and seeks handed to an asynchronous stream reach the wrapped stream in order
 * through one shared writing thread, and that a failing write shows up afterwards. GatedStream
 * plays the wrapped stream: its atomics let the test thread hold the writing thread inside a write
 * and watch it from outside. Several tests let the asynchronous stream die before they look at the
 * result, because its destructor finishes what is still queued.
 */
#include "RecordingFixtures.h"

#include "ombra/rec/AsynchronousOutputStream.h"
#include "ombra/rec/SharedAsynchronousOutputStreamThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

/** A memory stream that can hold each write until released, and fail on purpose. */
struct GatedStream : juce::MemoryOutputStream
{
    std::atomic<bool> open { true }, writing { false }, failing { false };
    std::atomic<int> writes { 0 };

    bool write (const void* data, size_t size) override
    {
        // Set before the spin, so a test that sees it knows the writing thread is inside this
        // call.
        writing = true;
        while (! open.load())
            std::this_thread::yield();
        writing = false;
        const auto written = ! failing.load() && juce::MemoryOutputStream::write (data, size);
        // Raised after the bytes are in, so a test that sees a count above zero may read the
        // contents.
        ++writes;
        return written;
    }
};

/** Stops the shared writing thread after each test, as the recording thread does at shutdown. */
struct AsynchronousOutputStreamTest : testing::Test
{
    ~AsynchronousOutputStreamTest() override { rec::SharedAsynchronousOutputStreamThread::deleteInstance(); }
};

TEST_F (AsynchronousOutputStreamTest, SeeksAndWritesLandInOrder)
{
    recording_fixtures::TempFolder folder;
    const auto file = folder.get().getChildFile ("bytes");
    juce::Array<juce::int64> positions;
    {
        rec::AsynchronousOutputStream stream (new juce::FileOutputStream (file), true);
        stream.write ("0123456789", 10);
        positions.add (stream.getPosition());
        stream.setPosition (4);
        positions.add (stream.getPosition());
        stream.write ("ab", 2);
        positions.add (stream.getPosition());
    }
    // Read after the scope has closed the stream. The positions follow the caller's calls: 10
    // after ten bytes, 4 after the seek, 4 + 2 = 6 at the end.
    EXPECT_EQ (file.loadFileAsString(), "0123ab6789");
    EXPECT_EQ (positions, juce::Array<juce::int64> ({ 10, 4, 6 }));
}

TEST_F (AsynchronousOutputStreamTest, DestructionWaitsForTheRequestInProgressThenDoesTheRest)
{
    GatedStream inner;
    inner.open = false;
    auto stream = std::make_unique<rec::AsynchronousOutputStream> (&inner, false);
    stream->write ("abc", 3);
    stream->write ("def", 3);

    // The shared thread takes the first request and is held inside it.
    while (! inner.writing.load())
        std::this_thread::yield();

    // The destructor runs on a second thread because it waits for the held write; called here, it
    // would keep the next line from opening the gate.
    std::thread destroyer ([&] { stream.reset(); });
    inner.open = true;
    destroyer.join();
    EXPECT_EQ (inner.toString(), "abcdef");
}

TEST_F (AsynchronousOutputStreamTest, AFailedWriteIsReportedThroughTheSharedFlag)
{
    GatedStream inner;
    inner.failing = true;
    auto failure = std::make_shared<std::atomic<bool>> (false);
    {
        rec::AsynchronousOutputStream stream (&inner, false, failure);
        // True although the inner write will fail: the result speaks for the queueing, and the
        // failure arrives later through the flag, which outlives the stream.
        EXPECT_TRUE (stream.write ("abc", 3));
    }
    EXPECT_TRUE (failure->load());
}

TEST_F (AsynchronousOutputStreamTest, AFullDiskIsReported)
{
    recording_fixtures::TempFolder folder;
    const auto full = folder.get().getChildFile ("full");
    ASSERT_TRUE (juce::File ("/dev/full").createSymbolicLink (full, true));
    // With a 16-byte buffer the 4096 bytes go to the device, which refuses them, instead of
    // resting in memory.
    rec::AsynchronousOutputStream stream (new juce::FileOutputStream (full, 16), true);
    std::vector<char> bytes (4096, 'x');
    stream.write (bytes.data(), bytes.size());
    stream.flush();
    EXPECT_TRUE (stream.hasFailed());
}

TEST_F (AsynchronousOutputStreamTest, AStreamAtAReusedAddressIsServed)
{
    GatedStream first, second;
    // Placement new puts both streams at the same address, which the heap would not promise.
    alignas (rec::AsynchronousOutputStream) unsigned char place[sizeof (rec::AsynchronousOutputStream)];

    auto* stream = new (place) rec::AsynchronousOutputStream (&first, false);
    stream->write ("one", 3);
    stream->~AsynchronousOutputStream();

    stream = new (place) rec::AsynchronousOutputStream (&second, false);
    stream->write ("two", 3);
    // Waits while the stream is alive, so the shared thread has to serve it; destroying it first
    // could hide a request left lying.
    while (second.writes.load() == 0)
        std::this_thread::yield();
    EXPECT_EQ (second.toString(), "two");
    stream->~AsynchronousOutputStream();
    EXPECT_EQ (first.toString(), "one");
}

} // namespace
