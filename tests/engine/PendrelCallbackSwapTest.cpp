#include "engine/audio/PendrelAudioIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace
{

/** A callback that knows whether it is attached, and counts blocks that reach it when it is not. */
struct AttachedCallback : juce::AudioIODeviceCallback
{
    std::atomic<bool> attached { false };
    std::atomic<int> blocks { 0 }, blocksWhileDetached { 0 };

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        ++blocks;
        if (! attached.load())
            ++blocksWhileDetached;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override { attached = false; }
};

// The device thread runs blocks without pause while callbacks are swapped: once a callback is
// told that it stopped, no block reaches it any more.
TEST (PendrelCallbackSwap, NoBlockReachesACallbackAfterItWasToldItStopped)
{
    setenv ("JACK_DEFAULT_SERVER", ("calderwave-absent-" + juce::String (juce::Random::getSystemRandom().nextInt64())).toRawUTF8(), 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String&) {});
    AttachedCallback callbacks[2];

    std::atomic<bool> running { true };
    std::atomic<int> deviceBlocks { 0 };
    std::thread device ([&] {
        std::vector<float> out (64);
        float* outputs[] = { out.data() };
        while (running.load())
        {
            io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 1, 64, {});
            ++deviceBlocks;
        }
    });

    for (int round = 0; round < 400; ++round)
    {
        auto& next = callbacks[round % 2];
        next.attached = true;
        io.setCallback (&next);
        // Let some blocks through before the next swap.
        const auto before = deviceBlocks.load();
        while (deviceBlocks.load() < before + 2)
            std::this_thread::yield();
    }
    io.setCallback (nullptr);
    running = false;
    device.join();

    for (auto& c : callbacks)
    {
        EXPECT_GT (c.blocks.load(), 0);
        EXPECT_EQ (c.blocksWhileDetached.load(), 0);
    }
}

} // namespace
