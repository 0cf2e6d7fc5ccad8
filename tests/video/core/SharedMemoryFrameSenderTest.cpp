/*
 * Checks the sender that places video frames in a shared-memory object by reading the object back
 * through its name, as another program would. A sender has to be opened and then created before a
 * frame is shared, and releasing it removes the object. Such names are visible to the whole
 * computer, so the tests that create objects take a unique one.
 */
#include "tests/video/core/SharedFrameReader.h"
#include "video/core/SharedMemoryFrameSender.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace video
{
namespace shared_memory_frame_sender_test
{

using shared_frame_reader::Frame;
using shared_frame_reader::readFrame;
using shared_frame_reader::uniqueSenderName;

// The stride is in bytes and alone sets the length of a row; the width is not used. For example,
// solid (2, 2, 9, 12) gives 24 bytes, of which 16 belong to pixels.
std::vector<juce::uint8> solid (int width, int height, juce::uint8 value, int stride)
{
    return std::vector<juce::uint8> ((size_t) stride * (size_t) height, value);
}

TEST (SharedMemoryFrameSender, AnotherProgramReadsTheNewestFrameAtItsSize)
{
    const auto name = uniqueSenderName();
    SharedMemoryFrameSender sender (name);
    const auto objectName = SharedMemoryFrameSender::objectNameFor (name);
    Frame frame;
    // The temporary vector lives until the end of this statement, so the pointer is valid during
    // the call but not after it.
    sender.sendFrame (solid (2, 2, 7, 8).data(), 2, 2, 8);
    EXPECT_FALSE (readFrame (objectName, frame)) << "not open: nothing is shared";

    sender.open();
    sender.createSender();
    ASSERT_TRUE (sender.hasSender()) << sender.getErrorText();
    EXPECT_FALSE (sender.hasFailed());
    // Rows of 12 bytes holding 2 pixels: the padding must not be shared.
    auto padded = solid (2, 2, 9, 12);
    sender.sendFrame (padded.data(), 2, 2, 12);
    ASSERT_TRUE (readFrame (objectName, frame));
    EXPECT_EQ (2, frame.width);
    EXPECT_EQ (2, frame.height);
    EXPECT_EQ (1u, frame.frames);
    // Two rows of 8 bytes make 16, not the 24 passed in. The padding has the same value as the
    // pixels, so it is the length that shows it was left out.
    EXPECT_EQ (std::vector<juce::uint8> (16, 9), frame.pixels);

    sender.sendFrame (solid (4, 3, 5, 16).data(), 4, 3, 16);
    sender.sendFrame (solid (4, 3, 6, 16).data(), 4, 3, 16);
    // The count starts again with the new object: 3 would mean that it went on from the small
    // frame, 1 that the second large frame made yet another object.
    ASSERT_TRUE (readFrame (objectName, frame));
    EXPECT_EQ (4, frame.width);
    EXPECT_EQ (2u, frame.frames) << "a new size makes a new object, once";
    EXPECT_EQ (std::vector<juce::uint8> (48, 6), frame.pixels);

    // No width, a negative height, and a stride one byte short of the 4 × 4 = 16 that a row needs.
    for (const auto& [w, h, stride] : { std::tuple { 0, 3, 16 }, std::tuple { 4, -1, 16 }, std::tuple { 4, 3, 15 } })
        sender.sendFrame (solid (4, 3, 1, 16).data(), w, h, stride); // refused, the last frame stays
    sender.sendFrame (nullptr, 4, 3, 16);
    ASSERT_TRUE (readFrame (objectName, frame));
    EXPECT_EQ (2u, frame.frames);

    sender.releaseSender();
    EXPECT_FALSE (sender.hasSender());
    EXPECT_FALSE (readFrame (objectName, frame)) << "released: the object is gone";
}

TEST (SharedMemoryFrameSender, ObjectNamesKeepToSafeCharacters)
{
    EXPECT_EQ ("/Calderwave_Beta", SharedMemoryFrameSender::objectNameFor ("Calderwave Beta"));
    // Each character that is not kept becomes one underscore. The escaped bytes form a single
    // character, so with two dots and a slash there are four underscores before the x.
    EXPECT_EQ ("/____x", SharedMemoryFrameSender::objectNameFor (juce::String::fromUTF8 ("../\xc3\xa9x")));
    // The name is cut to 200 characters, and the leading slash makes 201.
    EXPECT_EQ (201, SharedMemoryFrameSender::objectNameFor (juce::String::repeatedString ("a", 500)).length());
}

TEST (SharedMemoryFrameSender, AFailedSenderIsTriedOnceMoreThenLeftAloneUntilReleased)
{
    // A folder where the object would be makes every creation fail, whoever runs the test.
    const auto name = uniqueSenderName();
    // Linux keeps shared-memory objects as files in this folder. The leading slash is dropped
    // because getChildFile would take the name for an absolute path.
    const auto blocker = juce::File ("/dev/shm").getChildFile (SharedMemoryFrameSender::objectNameFor (name).substring (1));
    if (! blocker.createDirectory())
        GTEST_SKIP() << "no /dev/shm here";
    SharedMemoryFrameSender blocked (name);
    blocked.open();
    blocked.createSender();
    EXPECT_TRUE (blocked.hasFailed());
    EXPECT_FALSE (blocked.getErrorText().isEmpty());
    const auto frame = solid (2, 2, 1, 8);
    blocked.sendFrame (frame.data(), 2, 2, 8);
    EXPECT_EQ (1, blocked.getAttempts());
    // The count reaches 2 with this frame and stays there, so a sender that cannot work does not
    // try again at every frame.
    blocked.sendFrame (frame.data(), 2, 2, 8);
    EXPECT_EQ (2, blocked.getAttempts());
    blocked.sendFrame (frame.data(), 2, 2, 8);
    EXPECT_EQ (2, blocked.getAttempts()) << "no more attempts";
    // Releasing clears both the failure and the count, so a later use starts with its full number
    // of attempts.
    blocked.releaseSender();
    EXPECT_FALSE (blocked.hasFailed());
    EXPECT_EQ (0, blocked.getAttempts());
    blocker.deleteRecursively();
}

TEST (SharedMemoryFrameSender, AReaderRacingTheSenderNeverSeesAHalfWrittenFrame)
{
    const auto name = uniqueSenderName();
    SharedMemoryFrameSender sender (name);
    sender.open();
    sender.createSender();
    ASSERT_TRUE (sender.hasSender());
    const auto first = solid (64, 64, 1, 256);
    // Sent before the thread starts, so there is an object to read from the first round on.
    sender.sendFrame (first.data(), 64, 64, 256);
    std::atomic<bool> done { false };
    std::thread render ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            // Every frame is of one value, from 1 to 250 and then 1 again, so a copy mixed from
            // two successive frames holds two different values.
            const auto frame = solid (64, 64, (juce::uint8) (i % 250 + 1), 256);
            sender.sendFrame (frame.data(), 64, 64, 256);
        }
        done.store (true);
    });
    Frame frame;
    int reads = 0;
    // Goes on after the writer has finished until one read has succeeded, so the test cannot pass
    // without having looked at a frame.
    while (! done.load() || reads == 0)
        if (readFrame (SharedMemoryFrameSender::objectNameFor (name), frame))
        {
            ++reads;
            ASSERT_EQ (64u * 64u * 4u, frame.pixels.size());
            ASSERT_EQ (std::count (frame.pixels.begin(), frame.pixels.end(), frame.pixels[0]), (long) frame.pixels.size())
                << "a torn frame";
        }
    render.join();
}

} // namespace shared_memory_frame_sender_test
} // namespace video
