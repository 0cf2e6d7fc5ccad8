#include "engine/audio/VirtualAudioIO.h"

#include "ombra/DeviceLockedPrepare.h"
#include "tests/engine/FakeAudioDevice.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{

/** Records the block lengths it is given and adds 1 to every sample (so its output shows that
    the input arrived). */
class BlockRecorder : public ombra::OmbraAudioProcessor
{
public:
    BlockRecorder() : OmbraAudioProcessor ("BlockRecorder", 2, 2) { blocks.reserve (1 << 16); }
    void prepareToPlay (double rate, int block) override
    {
        preparedRate = rate;
        preparedBlock = block;
        preparedInsideDeviceLock = ombra::DeviceLockedPrepare::isActive();
    }
    void releaseResources() override { ++releases; }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        blocks.push_back (buffer.getNumSamples());
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::add (buffer.getWritePointer (c), 1.0f, buffer.getNumSamples());
    }

    std::vector<int> blocks;
    double preparedRate = 0;
    int preparedBlock = 0, releases = 0;
    bool preparedInsideDeviceLock = false;
};

struct DeviceBlocks
{
    double rate;
    int deviceBlock;
    std::vector<int> expected;
    int playedBlock = 0;   // what the device hands over, when it is not the size it announced
};

class VirtualAudioIOSubBlocks : public testing::TestWithParam<DeviceBlocks> {};

TEST_P (VirtualAudioIOSubBlocks, DeviceBlocksReachTheProcessorInFixedSubBlocks)
{
    const auto& p = GetParam();
    engine_tests::FakeAudioDevice device (p.rate, p.deviceBlock);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    BlockRecorder recorder;
    io.setProcessor (&recorder);
    io.audioDeviceAboutToStart (&device);

    const auto played = (size_t) (p.playedBlock > 0 ? p.playedBlock : p.deviceBlock);
    std::vector<float> in (played, 0.5f), out0 (played), out1 (played);
    const float* inputs[] = { in.data(), in.data() };
    float* outputs[] = { out0.data(), out1.data() };
    {
        test_support::AllocationGuard::resetViolations();
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        io.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 2, (int) played, {});
    }

    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
    EXPECT_EQ (recorder.blocks, p.expected);
    EXPECT_EQ (recorder.preparedBlock, std::min (p.deviceBlock, 2 * marlowfen_engine::VirtualAudioIO::subBlockFor (p.rate, p.deviceBlock)));
    EXPECT_EQ (std::count (out1.begin(), out1.end(), 1.5f), (long) played) << "every sample's input arrived and went out";
}

INSTANTIATE_TEST_SUITE_P (Rates, VirtualAudioIOSubBlocks, testing::Values (
    DeviceBlocks { 48000, 1024, { 256, 256, 256, 256 } },
    DeviceBlocks { 48000, 480, { 480 } },
    DeviceBlocks { 44100, 700, { 256, 444 } },
    DeviceBlocks { 96000, 1536, { 512, 512, 512 } },
    DeviceBlocks { 192000, 2048, { 1024, 1024 } },
    DeviceBlocks { 22050, 300, { 300 } },
    DeviceBlocks { 32000, 4096, { 4096 } },
    // A device whose period grew after it started: pieces no longer than it announced.
    DeviceBlocks { 48000, 128, { 128, 128, 128, 128 }, 512 },
    DeviceBlocks { 44100, 700, { 256, 444, 300 }, 1000 }));

TEST (VirtualAudioIO, NullChannelsAreSkippedAndSpareOutputsSilenced)
{
    engine_tests::FakeAudioDevice device (48000, 64);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    BlockRecorder recorder;
    io.setProcessor (&recorder);
    io.audioDeviceAboutToStart (&device);

    std::vector<float> in (64, 0.25f);
    std::vector<std::vector<float>> out (3, std::vector<float> (64, 9.0f));
    const float* inputs[] = { nullptr, in.data() };
    float* outputs[] = { out[0].data(), nullptr, out[1].data(), out[2].data() };
    io.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 4, 64, {});

    EXPECT_EQ (out[0][10], 1.25f);   // the one real input became work channel 0
    EXPECT_EQ (out[1][10], 1.0f);    // work channel 1 was zeroed: no second input
    EXPECT_EQ (out[2][10], 0.0f);
}

TEST (VirtualAudioIO, WithoutAProcessorTheDeviceGetsSilence)
{
    engine_tests::FakeAudioDevice device (48000, 64);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    io.audioDeviceAboutToStart (&device);

    std::vector<float> out (64, 3.0f);
    float* outputs[] = { out.data(), nullptr };
    io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 64, {});
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[63], 0.0f);
}

TEST (VirtualAudioIO, AProcessorGivenWhileRunningIsPreparedFirstAndSwappedAtABlockEdge)
{
    engine_tests::FakeAudioDevice device (44100, 512);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    io.audioDeviceAboutToStart (&device);

    BlockRecorder recorder;
    io.setProcessor (&recorder);
    EXPECT_EQ (recorder.preparedRate, 44100.0);
    EXPECT_EQ (recorder.preparedBlock, 512);

    std::vector<float> out (512);
    float* outputs[] = { out.data(), nullptr };
    io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 512, {});
    EXPECT_EQ (recorder.blocks, (std::vector<int> { 256, 256 }));

    io.audioDeviceStopped();
    EXPECT_EQ (recorder.releases, 1);
}

TEST (VirtualAudioIO, OnlyADeviceStartPreparesAsInsideTheDevicesLock)
{
    // The device manager starts a device inside its callback lock: slow parts of a prepare go to
    // workers there. A processor given while the device runs is prepared before the callback sees it.
    engine_tests::FakeAudioDevice device (48000, 256);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    BlockRecorder startedWith, givenLater;
    io.setProcessor (&startedWith);
    io.audioDeviceAboutToStart (&device);
    EXPECT_TRUE (startedWith.preparedInsideDeviceLock);
    EXPECT_FALSE (ombra::DeviceLockedPrepare::isActive());

    io.setProcessor (&givenLater);
    EXPECT_EQ (givenLater.preparedRate, 48000.0);
    EXPECT_FALSE (givenLater.preparedInsideDeviceLock);
}

TEST (VirtualAudioIO, SteadyStateCallbacksNeverTouchTheHeap)
{
    engine_tests::FakeAudioDevice device (48000, 256);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    BlockRecorder recorder;
    io.setProcessor (&recorder);
    io.audioDeviceAboutToStart (&device);

    std::vector<float> in (512, 0.1f), out0 (512), out1 (512);
    const float* inputs[] = { in.data(), in.data() };
    float* outputs[] = { out0.data(), out1.data() };
    test_support::AllocationGuard::resetViolations();
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        // Shorter and longer device blocks than announced, as JACK and ALSA sometimes deliver.
        for (int block : { 256, 128, 512, 256, 100 })
            io.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 2, block, {});
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

/** What a LingeringProcessor shares with its test; it outlives the processor. */
struct LingeringState
{
    std::atomic<bool> inside { false }, destroyed { false }, destroyedInsideABlock { false };
};

/** A processor whose blocks last until it is destroyed or 50 ms pass, and which notes being
    destroyed while one of its blocks runs. */
class LingeringProcessor : public ombra::OmbraAudioProcessor
{
public:
    explicit LingeringProcessor (LingeringState& s) : OmbraAudioProcessor ("Lingering", 2, 2), state (s) {}
    ~LingeringProcessor() override
    {
        if (state.inside.load())
            state.destroyedInsideABlock.store (true);
        state.destroyed.store (true);
    }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
    {
        // Only the shared state from here on: a faulty swap deletes the processor meanwhile.
        auto& shared = state;
        shared.inside.store (true);
        const auto until = juce::Time::getMillisecondCounterHiRes() + 50.0;
        while (! shared.destroyed.load() && juce::Time::getMillisecondCounterHiRes() < until)
            std::this_thread::yield();
        shared.inside.store (false);
    }

private:
    LingeringState& state;
};

// Shutdown deletes the processor as soon as it is taken away: the swap must not return while the
// device thread is still inside one of its blocks, and the stop notice must not reach it after.
TEST (VirtualAudioIO, AProcessorTakenAwayIsOutOfUseWhenTheSwapReturns)
{
    engine_tests::FakeAudioDevice device (48000, 256);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    LingeringState state;
    auto processor = std::make_unique<LingeringProcessor> (state);
    io.setProcessor (processor.get());
    io.audioDeviceAboutToStart (&device);

    std::atomic<bool> running { true };
    std::thread deviceThread ([&] {
        std::vector<float> left (256), right (256);
        float* outputs[] = { left.data(), right.data() };
        while (running.load())
            io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 256, {});
    });
    while (! state.inside.load())
        std::this_thread::yield();

    io.setProcessor (nullptr);
    processor.reset();
    running.store (false);
    deviceThread.join();
    io.audioDeviceStopped();

    EXPECT_TRUE (state.destroyed.load());
    EXPECT_FALSE (state.destroyedInsideABlock.load());
}

} // namespace
