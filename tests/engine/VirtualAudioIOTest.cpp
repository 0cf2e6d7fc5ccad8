#include "engine/audio/VirtualAudioIO.h"

#include "tests/engine/FakeAudioDevice.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

/** Records the block lengths it is given and adds 1 to every sample (so its output shows that
    the input arrived). */
class BlockRecorder : public ombra::OmbraAudioProcessor
{
public:
    BlockRecorder() : OmbraAudioProcessor ("BlockRecorder", 2, 2) { blocks.reserve (1 << 16); }
    void prepareToPlay (double rate, int block) override { preparedRate = rate; preparedBlock = block; }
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
};

struct DeviceBlocks
{
    double rate;
    int deviceBlock;
    std::vector<int> expected;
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

    std::vector<float> in ((size_t) p.deviceBlock, 0.5f), out0 ((size_t) p.deviceBlock), out1 ((size_t) p.deviceBlock);
    const float* inputs[] = { in.data(), in.data() };
    float* outputs[] = { out0.data(), out1.data() };
    io.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 2, p.deviceBlock, {});

    EXPECT_EQ (recorder.blocks, p.expected);
    EXPECT_EQ (recorder.preparedBlock, std::min (p.deviceBlock, 2 * marlowfen_engine::VirtualAudioIO::subBlockFor (p.rate, p.deviceBlock)));
    EXPECT_EQ (out1.back(), 1.5f);
}

INSTANTIATE_TEST_SUITE_P (Rates, VirtualAudioIOSubBlocks, testing::Values (
    DeviceBlocks { 48000, 1024, { 256, 256, 256, 256 } },
    DeviceBlocks { 48000, 480, { 480 } },
    DeviceBlocks { 44100, 700, { 256, 444 } },
    DeviceBlocks { 96000, 1536, { 512, 512, 512 } },
    DeviceBlocks { 192000, 2048, { 1024, 1024 } },
    DeviceBlocks { 22050, 300, { 300 } },
    DeviceBlocks { 32000, 4096, { 4096 } }));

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

} // namespace
