/*
 * Checks that a stream over HTTP can be moved by asking the server for a range, and that it never
 * passes off bytes from the wrong place as the right ones. One server honours ranges and the other
 * sends the whole resource whatever is asked, so success and refusal can both be seen. The content
 * is a known byte pattern, and what is read after a seek is compared with the slice expected
 * there. The last tests cover a connection that fails and two threads sharing one stream.
 */
#include "remote_media/SeekableWebInputStream.h"
#include "remote_media/WebRequests.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/remote_media/support/RangeServer.h"

#include <gtest/gtest.h>

#include <thread>

using namespace remote_media;

namespace
{

// The pattern repeats every 251 bytes, which is no power of two, so a read that is off by a block
// of 256 or 4096 bytes does not match.
juce::MemoryBlock numberedBytes (int size)
{
    juce::MemoryBlock block ((size_t) size);

    for (int i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = (char) (i % 251);

    return block;
}

// A read may return less than was asked, or a negative number on failure. The block is cut to what
// arrived, so comparing two blocks checks the length as well.
juce::MemoryBlock readSome (juce::InputStream& stream, int count)
{
    juce::MemoryBlock got ((size_t) count);
    auto n = stream.read (got.getData(), count);
    got.setSize ((size_t) juce::jmax (0, n));
    return got;
}

juce::MemoryBlock slice (const juce::MemoryBlock& block, int start, int count)
{
    return juce::MemoryBlock (static_cast<const char*> (block.getData()) + start, (size_t) count);
}

TEST (SeekableWebInputStream, SeeksWithRangeRequestsOnAServerThatHasThem)
{
    remote_media_test::RangeServer server;
    ASSERT_TRUE (server.isRunning());
    auto content = numberedBytes (5000);
    server.serve ("take.bin", content);

    SeekableWebInputStream stream (server.url ("/take.bin"), "X-Token: t", nullptr, 0);
    EXPECT_EQ (stream.getStatusCode(), 200);
    EXPECT_EQ (stream.getTotalLength(), 5000);
    EXPECT_EQ (readSome (stream, 100), slice (content, 0, 100));

    ASSERT_TRUE (stream.setPosition (1000));
    EXPECT_EQ (stream.getPosition(), 1000);
    // 4000 bytes are left after position 1000. One read need not deliver them all, so only the
    // upper bound and the first 100 bytes are checked.
    auto rest = readSome (stream, 8192);
    EXPECT_LE (rest.getSize(), 4000u);
    EXPECT_EQ (slice (rest, 0, 100), slice (content, 1000, 100));

    ASSERT_TRUE (stream.setPosition (0));
    EXPECT_EQ (readSome (stream, 10), slice (content, 0, 10));

    ASSERT_TRUE (stream.setPosition (4990));
    // 100 bytes are asked for but only 5000 - 4990 = 10 remain, and reading them ends the stream.
    EXPECT_EQ (readSome (stream, 100), slice (content, 4990, 10));
    EXPECT_TRUE (stream.isExhausted());
}

TEST (SeekableWebInputStream, AServerWithoutRangesFailsTheSeekInsteadOfGivingWrongBytes)
{
    remote_media_test::LocalSiteServer server;
    ASSERT_TRUE (server.isRunning());
    auto content = numberedBytes (3000);
    server.serve ("take.bin", content);

    SeekableWebInputStream stream (server.url ("/file/take.bin"), {}, nullptr, 0);
    EXPECT_EQ (stream.getTotalLength(), 3000);

    // The server answers with the resource from byte 0. Taking that as the data at 1000 would give
    // wrong bytes, so the seek fails and the stream reads as ended until a later seek succeeds.
    EXPECT_FALSE (stream.setPosition (1000));
    EXPECT_EQ (stream.read (juce::MemoryBlock (10).getData(), 10), 0);
    EXPECT_TRUE (stream.isExhausted());

    // The whole resource is right for the start.
    ASSERT_TRUE (stream.setPosition (0));
    EXPECT_EQ (readSome (stream, 20), slice (content, 0, 20));
}

TEST (SeekableWebInputStream, SeekingToThePositionItIsAtAsksNothing)
{
    remote_media_test::LocalSiteServer server;
    ASSERT_TRUE (server.isRunning());
    server.serve ("take.bin", numberedBytes (100));

    SeekableWebInputStream stream (server.url ("/file/take.bin"), {}, nullptr, 0);
    readSome (stream, 10);
    // Counted after the first read, so only a request made by the seek itself could change it.
    auto before = server.requests().size();
    EXPECT_TRUE (stream.setPosition (10));
    EXPECT_EQ (server.requests().size(), before);
}

TEST (SeekableWebInputStream, ARangeRequestCarriesTheExtraHeadersFirst)
{
    remote_media_test::LocalSiteServer server;
    ASSERT_TRUE (server.isRunning());
    server.serve ("take.bin", numberedBytes (100));

    SeekableWebInputStream stream (server.url ("/file/take.bin"), "X-Token: t", nullptr, 0);
    // Moves off the start first: a seek to the current position sends nothing, and there would be
    // no range request to look at.
    readSome (stream, 10);
    stream.setPosition (0);
    auto last = server.requests().getLast();

    // The range has no end, so one request covers all that follows the new position.
    EXPECT_EQ (remote_media_test::member (last, "headers/range").toString(), "bytes=0-");
    EXPECT_EQ (remote_media_test::member (last, "headers/x-token").toString(), "t");
}

TEST (SeekableWebInputStream, AFailedFirstRequestGivesAnEmptyExhaustedStream)
{
    // Binding to port 0 lets the system pick a free port. Once the socket is closed nothing
    // listens there, so the connection fails without leaving the machine.
    juce::StreamingSocket closed;
    closed.createListener (0, "127.0.0.1");
    auto port = closed.getBoundPort();
    closed.close();

    std::unique_ptr<juce::InputStream> stream (openStream (juce::URL ("https://127.0.0.1:" + juce::String (port) + "/x"),
                                                           StreamKind::seekable, 0, {}, nullptr, nullptr));
    // The failure is reported through the stream's state, not by a null pointer, so callers can
    // treat it like a resource of length 0.
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->getTotalLength(), 0);
    EXPECT_TRUE (stream->isExhausted());
    EXPECT_EQ (stream->getPosition(), 0);
    EXPECT_EQ (stream->read (juce::MemoryBlock (10).getData(), 10), 0);
    EXPECT_FALSE (stream->setPosition (5));
}

TEST (SeekableWebInputStream, AReaderAndASeekerOnTwoThreadsTakeTurns)
{
    remote_media_test::RangeServer server;
    ASSERT_TRUE (server.isRunning());
    auto content = numberedBytes (20000);
    server.serve ("take.bin", content);
    SeekableWebInputStream stream (server.url ("/take.bin"), {}, nullptr, 0);

    std::atomic<bool> stop { false };
    std::thread seeker ([&]
    {
        // The positions run from 0 to 9 * 1237 = 11133, well inside the 20000 bytes.
        for (int i = 0; i < 10; ++i)
            stream.setPosition ((i * 1237) % 19000);
        stop = true;
    });

    char buffer[512];

    while (! stop.load())
    {
        // A seek can fall between this call and the read, so the position says nothing certain
        // about the bytes and they are not compared here.
        auto at = stream.getPosition();
        stream.read (buffer, sizeof (buffer));
        juce::ignoreUnused (at);
    }

    // From here on one thread uses the stream, so position and content belong together and can be
    // compared.
    seeker.join();
    auto at = stream.getPosition();
    auto got = readSome (stream, 10);
    EXPECT_EQ (got, slice (content, (int) at, (int) got.getSize()));
}

} // namespace
