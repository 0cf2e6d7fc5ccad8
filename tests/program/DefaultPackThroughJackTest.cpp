// The default pack played through a JACK server as a sound card plays it, the output recorded by
// another client of the server: a running loop keeps its place, and nothing is heard besides it.
#include "engine/audio/PendrelAudioIO.h"
#include "engine/audio/VirtualAudioIO.h"
#include "tests/program/DefaultPackSession.h"
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

namespace default_pack_session
{

// Another pad starting beside a running loop moved it by a block, and a short tick was heard.
struct DefaultPackThroughJack : DefaultPackSession
{
    void SetUp() override
    {
        DefaultPackSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE (server.isRunning());
        // The device prepares the session at its own rate and block size.
        processor().releaseResources();
        io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
        ASSERT_NE (io.getCurrentDevice(), nullptr);
        chain.setProcessor (&processor());
        io.setCallback (&chain);
    }

    void TearDown() override
    {
        io.setCallback (nullptr);
        chain.setProcessor (nullptr);
    }

    /** Lets the message loop run until the capture holds the frames. */
    bool captureUntil (test_support::JackCapture& capture, int frames)
    {
        return test_support::runMessageLoopUntil ([&] { return capture.getNumFramesCaptured() >= frames; }, 120000);
    }

    test_support::JackServer server { test_support::JackServer::makeUniqueName(), (int) rate, block };
    marlowfen_engine::PendrelAudioIO io { nullptr, [] (const juce::String& text) { ADD_FAILURE() << text; } };
    marlowfen_engine::VirtualAudioIO chain { 2, 2 };
};

TEST_F (DefaultPackThroughJack, ARunningLoopKeepsItsPlaceToTheSampleWhileOthersStartAndStopUnheard)
{
    auto* kick = padNamed ("kick");
    ASSERT_NE (kick, nullptr);
    // The others play at no gain: what they start and stop in the engine is all that could reach
    // the output, and the kick's loop, of exactly one beat at the pack's tempo, repeats sample for sample.
    std::vector<marlowfen_engine::Pad*> others;
    for (auto* pad : loadedPads())
        if (pad != kick)
        {
            pad->setSetting (marlowfen_engine::Pad::gainCommand, 0.0);
            others.push_back (pad);
        }
    ASSERT_GE (others.size(), 15u);

    session->getBeatDeviceController()->setBpm (120.0);
    kick->setState (true);
    kick->setState (false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return kick->isPlaying(); }, 60000));

    const int beat = (int) rate / 2, seconds = 40;
    test_support::JackCapture capture (server.getName(), 1, seconds * (int) rate);
    ASSERT_TRUE (capture.isOpen());
    ASSERT_TRUE (capture.connect ("Calderwave:out_1", 0));
    capture.start();

    // Started and stopped from the message thread wherever the device's cycle stands.
    int at = 4 * beat;
    ASSERT_TRUE (captureUntil (capture, at));
    for (const size_t count : { size_t (1), size_t (4), others.size() })
    {
        for (size_t i = 0; i < count; ++i)
            others[i]->setPlaying (true);
        ASSERT_TRUE (captureUntil (capture, at += 5 * beat + block * 3));
        for (size_t i = 0; i < count; ++i)
            others[i]->setPlaying (false);
        ASSERT_TRUE (captureUntil (capture, at += 5 * beat + block * 5));
    }
    ASSERT_TRUE (kick->isPlaying());

    const auto heard = capture.getChannel (0);
    const auto onsets = onsetsOf (heard, 0.02f, (int) (0.1 * rate));
    ASSERT_GE (onsets.size(), 4u);
    // From the second beat heard (the first may be the press's, or cut by the capture's start),
    // every beat is the one before it again, but for rounding far below hearing: a loop moved by a
    // block, or a tick at -30 dBFS, differs by a hundred times more.
    const auto from = (size_t) onsets[1] - 256;
    ASSERT_GT (heard.size(), from + (size_t) beat * 30);
    const auto changeAt = [&] (size_t i) { return std::abs (heard[i] - heard[i - (size_t) beat]); };
    size_t worst = from + (size_t) beat;
    for (size_t i = worst; i < heard.size(); ++i)
        if (changeAt (i) > changeAt (worst))
            worst = i;
    EXPECT_LE (changeAt (worst), 3.0e-4f)
        << "frame " << worst << ", " << (double) (worst - from) / rate << " s after the second beat";
}

} // namespace default_pack_session
