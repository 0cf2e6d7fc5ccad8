/*
 * Checks how PendrelAudioIO opens a JACK device, reports a failure, keeps retrying and hands
 * blocks to an attached callback. Where no device is wanted, JACK is pointed at a server name that
 * does not exist; the retry test later starts a server under that same name. The last test covers
 * the whole path: a sawtooth processor feeds the chain, the device plays it, and a capture client
 * records it so that lost or repeated samples show.
 */
#include "engine/audio/PendrelAudioIO.h"
#include "engine/audio/VirtualAudioIO.h"

#include "tests/engine/SawtoothCheck.h"
#include "tests/support/GuardedAudioCallback.h"
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

/** Writes a sawtooth that climbs by 1/1000 per sample, counted over the whole stream, so any lost
    or repeated sample shows in the captured signal. */
class SawtoothProcessor : public ombra::OmbraAudioProcessor
{
public:
    SawtoothProcessor() : OmbraAudioProcessor ("Sawtooth", 0, 2) {}
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // The position moves once per sample and not per channel, so both channels carry the same
        // value. Adding 0.001 keeps the output between 0.001 and 1.0, so a captured 0 can be taken
        // for silence, which expectCapturedSawtooth skips.
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, (float) (position % 1000) / 1000.0f + 0.001f);
    }

private:
    long long position = 0;
};

TEST (PendrelAudioIO, WithoutAnyDeviceItWarnsOnceAndKeepsRunning)
{
    setenv ("JACK_DEFAULT_SERVER", ("calderwave-absent-" + juce::String (juce::Random::getSystemRandom().nextInt64())).toRawUTF8(), 1);
    // Keeps the JACK client library from starting a server by itself, which would give this test a
    // device.
    setenv ("JACK_NO_START_SERVER", "1", 1);
    juce::StringArray warnings;
    marlowfen_engine::PendrelAudioIO io (nullptr, [&] (const juce::String& text) { warnings.add (text); });

    ASSERT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].startsWith ("Couldn't open an output device!\n\n"));
    // The fixed text checked above is 33 characters long, so this asks for a reason after it.
    EXPECT_GT (warnings[0].length(), 34);
    EXPECT_EQ (io.getCurrentDevice(), nullptr);
    EXPECT_TRUE (io.getLastError().isNotEmpty());

    marlowfen_engine::VirtualAudioIO chain (2, 2);
    io.setCallback (&chain);
    io.restartDevice();
    // The chain is declared after io and destroyed before it, so it has to be detached here.
    io.setCallback (nullptr);

    // The element is not closed, so the XML does not parse. That must show in getLastError but not
    // bring a second warning.
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\"");
    EXPECT_TRUE (io.getLastError().isNotEmpty());
    EXPECT_EQ (warnings.size(), 1);
}

// A JACK server started after the program was not picked up: the performer had to choose it.
TEST (PendrelAudioIO, WithoutADeviceItKeepsTryingAndOpensAServerStartedLaterWithoutAnotherWarning)
{
    const auto name = test_support::JackServer::makeUniqueName();
    setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
    juce::StringArray warnings;
    marlowfen_engine::PendrelAudioIO io (nullptr, [&] (const juce::String& text) { warnings.add (text); });
    ASSERT_EQ (io.getCurrentDevice(), nullptr);
    EXPECT_TRUE (io.isWaitingForDevice());

    // A few retries find nothing and stay quiet.
    const auto triesBefore = juce::Time::getMillisecondCounter() + 3 * marlowfen_engine::PendrelAudioIO::retryIntervalMs;
    // Runs the message loop for three retry intervals, so the next check sees the state after
    // failed retries and not just the one after construction.
    test_support::runMessageLoopUntil ([&] { return juce::Time::getMillisecondCounter() > triesBefore; }, 60000);
    EXPECT_EQ (io.getCurrentDevice(), nullptr);

    // Takes the name already set in JACK_DEFAULT_SERVER, so a later retry can find it without
    // being told.
    test_support::JackServer server (name, 48000, 128);
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return io.getCurrentDevice() != nullptr; }, 60000));
    EXPECT_EQ (io.getCurrentDevice()->getTypeName(), "JACK");
    EXPECT_FALSE (io.isWaitingForDevice());
    EXPECT_TRUE (io.getLastError().isEmpty()) << io.getLastError();
    EXPECT_EQ (warnings.size(), 1);
}

/** Counts what the device owner tells an attached callback. */
struct CallbackCounter : juce::AudioIODeviceCallback
{
    int started = 0, stopped = 0;
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override {}
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++started; }
    void audioDeviceStopped() override { ++stopped; }
};

TEST (PendrelAudioIO, ACallbackIsStartedOnlyByARunningDeviceAndStoppedOnceWhenReplaced)
{
    setenv ("JACK_DEFAULT_SERVER", ("calderwave-absent-" + juce::String (juce::Random::getSystemRandom().nextInt64())).toRawUTF8(), 1);
    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String&) {});
    CallbackCounter first, second;
    io.setCallback (&first);
    EXPECT_EQ (first.started, 0);
    io.setCallback (&second);
    // Being replaced tells a callback that it stopped even though no device had started it. The
    // repeated setCallback (nullptr) below has nobody left to tell, so the second count stays at 1
    // too.
    EXPECT_EQ (first.stopped, 1);
    io.setCallback (nullptr);
    io.setCallback (nullptr);
    EXPECT_EQ (second.stopped, 1);
    EXPECT_EQ (first.stopped, 1);

    // With no callback the device's outputs are silenced.
    std::vector<float> out (32, 5.0f);
    // The null channel has to be skipped, and the 5.0 fill plays the part of stale samples that
    // must be overwritten.
    float* outputs[] = { out.data(), nullptr };
    io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 32, {});
    EXPECT_EQ (out[31], 0.0f);
}

TEST (PendrelAudioIO, PlaysTheChainThroughJackWithoutTouchingTheHeap)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());

    juce::StringArray warnings;
    marlowfen_engine::PendrelAudioIO io (nullptr, [&] (const juce::String& text) { warnings.add (text); });
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
    ASSERT_TRUE (io.getLastError().isEmpty()) << io.getLastError();
    EXPECT_TRUE (warnings.isEmpty());
    ASSERT_NE (io.getCurrentDevice(), nullptr);
    EXPECT_EQ (io.getCurrentDevice()->getTypeName(), "JACK");

    test_support::JackCapture capture (server.getName(), 2, 48000);
    ASSERT_TRUE (capture.isOpen());
    ASSERT_TRUE (capture.connect ("Calderwave:out_1", 0));
    ASSERT_TRUE (capture.connect ("Calderwave:out_2", 1));
    capture.start();

    SawtoothProcessor sawtooth;
    marlowfen_engine::VirtualAudioIO chain (2, 2);
    chain.setProcessor (&sawtooth);
    test_support::GuardedAudioCallback guarded (chain);
    // Opening the device and connecting ports may use the heap, so the count is cleared just
    // before the chain begins to play.
    test_support::AllocationGuard::resetViolations();
    io.setCallback (&guarded);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return capture.getNumFramesCaptured() >= 48000; }, 60000));
    // Detaches before the count is read, and before guarded, chain and sawtooth go out of scope
    // while io still exists.
    io.setCallback (nullptr);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);

    engine_tests::expectCapturedSawtooth (capture, (size_t) server.getBlockSize(), 1.0f);
}

} // namespace
