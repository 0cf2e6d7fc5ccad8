#include "engine/audio/PendrelAudioIO.h"
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/audio/VirtualAudioIO.h"

#include "tests/engine/SawtoothCheck.h"
#include "tests/engine/TestPad.h"
#include "tests/support/GuardedAudioCallback.h"
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{

TEST (SessionThroughJack, TheGraphIsHeardByAnotherClientWhileTheCallbackStaysOffTheHeap)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String& text) { ADD_FAILURE() << text; });
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
    ASSERT_NE (io.getCurrentDevice(), nullptr);

    marlowfen_engine::SessionAudioProcessor session (8, engine_tests::makeTestPads (1.0f, true), &io);
    session.setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
    session.setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
    session.setPadPlayState (4, 2, true);

    marlowfen_engine::VirtualAudioIO chain (2, 2);
    chain.setProcessor (&session);
    test_support::GuardedAudioCallback guarded (chain);
    io.setCallback (&guarded);
    // The session's lock is the device's callback lock while it runs.
    EXPECT_EQ (&session.getCallbackLock(), &io.getDeviceManager().getAudioCallbackLock());

    // Once the first blocks have passed, the steady state must not touch the heap. Preparing the
    // pads holds the device's callback lock (the device is silent meanwhile, for seconds under a
    // sanitizer): the two seconds heard start once the graph runs.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return guarded.getSamplesRendered() > 4096; }, 60000));
    test_support::JackCapture capture (server.getName(), 2, 2 * 48000);
    ASSERT_TRUE (capture.connect ("Calderwave:out_1", 0));
    ASSERT_TRUE (capture.connect ("Calderwave:out_2", 1));
    capture.start();
    test_support::AllocationGuard::resetViolations();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return capture.getNumFramesCaptured() >= 2 * 48000; }, 60000));
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();

    EXPECT_TRUE (session.getMasterClock().isRunning());
    EXPECT_TRUE (engine_tests::testPad (*session.getGroup (4), 2).isPlaying());
    io.setCallback (nullptr);
    EXPECT_FALSE (session.getMasterClock().isRunning());

    // Master volume 0.7 over a sawtooth of full scale.
    engine_tests::expectCapturedSawtooth (capture, (size_t) server.getBlockSize(), 0.7f);
}

} // namespace
