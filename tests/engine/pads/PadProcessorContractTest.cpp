// The clip hand-over as the pad relies on it, run against the real pad processor and against the
// session tests' stand-in: the stand-in may only be simpler where no caller can tell.
#include "tests/engine/TestPad.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace pad_processor_contract_test
{

// Declared without a body: each processor under test needs its own specialization below, and a
// type added to Processors without one fails at link time. Returning the base pointer keeps the
// tests to the interface both share.
template <typename Processor>
std::unique_ptr<marlowfen_engine::PadProcessor> makeProcessor();

template <>
std::unique_ptr<marlowfen_engine::PadProcessor> makeProcessor<marlowfen_engine::PadAudioProcessor>()
{
    return std::make_unique<marlowfen_engine::PadAudioProcessor> ("Column1Pad1", true);
}

template <>
std::unique_ptr<marlowfen_engine::PadProcessor> makeProcessor<engine_tests::TestPad>()
{
    return std::make_unique<engine_tests::TestPad> ("Column1Pad1");
}

template <typename Processor>
struct PadProcessorContractTest : ::testing::Test
{
    ~PadProcessorContractTest() override
    {
        // A member is destroyed only after this body ends, so the processor is reset here first;
        // deletions it posts while going away are then already queued when the messages run.
        processor.reset();
        // Clips the real processor hands back are deleted from a posted message.
        test_support::runPostedMessages();
    }

    std::unique_ptr<marlowfen_engine::PadProcessor> processor = makeProcessor<Processor>();
};

using Processors = ::testing::Types<marlowfen_engine::PadAudioProcessor, engine_tests::TestPad>;
TYPED_TEST_SUITE (PadProcessorContractTest, Processors);

TYPED_TEST (PadProcessorContractTest, AClipHandedOverWithoutADeviceIsKeptUntilOneOpens)
{
    // The fixture's base depends on the type parameter, so the member is found only through
    // this->.
    auto& processor = *this->processor;
    EXPECT_EQ (processor.getSource(), nullptr);

    auto* clip = pad_tests::makeRampClip (pad_tests::beatSamples);
    processor.setSource (clip, 120.0, 1);
    EXPECT_EQ (processor.getSource(), clip) << "no device open: the clip is kept, not left in the slot";
    // One beat at 120 BPM lasts 60000 / 120 = 500 ms.
    EXPECT_NEAR (processor.getLengthMs(), 500.0, 1.0);

    processor.prepareToPlay (pad_tests::rate, pad_tests::block);
    // Preparing must keep the very same clip object, not drop or replace it.
    EXPECT_EQ (processor.getSource(), clip);
    processor.releaseResources();
}

TYPED_TEST (PadProcessorContractTest, WhilePreparedTheClipForTheNextBlockCountsAndUnloadingAlwaysSucceeds)
{
    auto& processor = *this->processor;
    processor.prepareToPlay (pad_tests::rate, pad_tests::block);

    auto* clip = pad_tests::makeRampClip (2 * pad_tests::beatSamples);
    processor.setSource (clip, 120.0, 2);
    EXPECT_EQ (processor.getSource(), clip);
    EXPECT_NEAR (processor.getLengthMs(), 1000.0, 1.0);

    // No block has been rendered since the clip was set, so unloading must take effect without a
    // processBlock call.
    EXPECT_TRUE (processor.unloadSource());
    EXPECT_EQ (processor.getSource(), nullptr);
    EXPECT_EQ (processor.getLengthMs(), 0.0);
    processor.releaseResources();
}

} // namespace pad_processor_contract_test
