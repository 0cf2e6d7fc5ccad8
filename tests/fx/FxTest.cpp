/*
 * Tests the base behaviour of effects: activation requests taken up by the audio blocks, beat
 * times, tempo positions and the scratch memory shared between effects. It then checks how a
 * MacroFx passes name, tempo and power on to its inner effect, and how a RingBuffer keeps the
 * newest frames. State changes become visible through process calls, so the activation tests
 * alternate requests with runBlocks and look at what a probe effect recorded.
 */
#include "fx/audio/RingBuffer.h"
#include "tests/support/TestEffects.h"

#include <gtest/gtest.h>

namespace
{

/** Records the activation state that each block saw. */
class StateProbeFx : public test_support::RecordingInnerFx
{
public:
    std::vector<int> seen;
    std::vector<int> modes;
    // Starts true and is combined with each block's reading, so a single block with denormals
    // enabled turns it false for good.
    bool denormalsFlushed = true;

protected:
    // Reads the state from inside the block, which can differ from the state after it: the first
    // block after switching on sees 1, though the effect is at 2 once it returns.
    void processUnit (audio::ProcessBuffer<float>&) override
    {
        seen.push_back (getActivationState());
        denormalsFlushed = denormalsFlushed && juce::FloatVectorOperations::areDenormalsDisabled();
    }
    void activationChanged (int mode) override { modes.push_back (mode); }
};

// Pushes the same 16-sample stereo buffer through the effect for each block; callers care about
// the number of blocks, not about the audio.
void runBlocks (fx::Fx& effect, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 16);
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    for (int i = 0; i < blocks; ++i)
        effect.process (view);
}

TEST (Fx, ActivationRequestsAreTakenByTheNextBlock)
{
    struct Case
    {
        int mode;
        std::vector<int> seen;
        int finalState;
    };
    // Switching on (2) passes through 1, and switching off (0) passes through 3, even for an
    // effect that was already off. Mode 1 leaves the state at 0.
    const Case cases[] = { { 2, { 1, 2 }, 2 }, { 0, { 3, 0 }, 0 }, { 1, { 0, 0 }, 0 } };
    for (const auto& c : cases)
    {
        StateProbeFx effect;
        effect.setActivation (c.mode);
        runBlocks (effect, 2);
        EXPECT_EQ (effect.seen, c.seen) << c.mode;
        EXPECT_EQ (effect.getActivationState(), c.finalState) << c.mode;
        // The mode is reported once per request, including mode 1, which changes no state, and not
        // again for the second block.
        EXPECT_EQ (effect.modes, std::vector<int> { c.mode });
    }
}

TEST (Fx, AStopRequestActsOnlyWhileOnAndCanBeTakenBack)
{
    StateProbeFx effect;
    effect.requestStop();
    EXPECT_FALSE (effect.isStopRequested()) << "an effect that is off has nothing to stop";
    effect.setActivation (2);
    runBlocks (effect, 2);

    // Asked and taken back before the next block: it keeps running.
    effect.requestStop();
    EXPECT_TRUE (effect.isStopRequested());
    effect.cancelStopRequest();
    runBlocks (effect, 1);
    EXPECT_EQ (effect.seen.back(), fx::Fx::running);

    // Taken back after the stop went through: it starts again.
    effect.requestStop();
    // After these two blocks the stop is complete and no pending request is left to withdraw, so
    // cancelling has to start the effect anew.
    runBlocks (effect, 2);
    EXPECT_EQ (effect.getActivationState(), fx::Fx::off);
    effect.cancelStopRequest();
    runBlocks (effect, 1);
    EXPECT_EQ (effect.seen.back(), fx::Fx::starting);
    EXPECT_FALSE (effect.isStopRequested());
    EXPECT_TRUE (effect.denormalsFlushed) << "every block runs with denormals flushed";
}

TEST (Fx, BeatTimesTreatNonPositiveAs500AndIgnoreTinyChanges)
{
    StateProbeFx effect;
    // Zero is replaced by 500, which is already the current value, so no update is counted.
    effect.setBeatTime (0.0, false);
    EXPECT_EQ (effect.getBeatTime (false), 500.0);
    EXPECT_EQ (effect.timeUpdates.load(), 0);
    effect.setBeatTime (400.0, true);
    // The 0.0005 step is too small to count: the time stays at 400.0 and the update counter at 1.
    effect.setBeatTime (400.0005, true);
    EXPECT_EQ (effect.getBeatTime (true), 400.0);
    EXPECT_EQ (effect.getBeatTime (false), 500.0);
    EXPECT_EQ (effect.timeUpdates.load(), 1);
    // The main time takes the continuous one with it.
    effect.setBeatTime (-3.0, false);
    EXPECT_EQ (effect.getBeatTime (true), 500.0);
    effect.setBeatTime (250.0, false);
    EXPECT_EQ (effect.getBeatTime (false), 250.0);
    EXPECT_EQ (effect.getBeatTime (true), 250.0);
}

TEST (Fx, BeatLengthsAreFoundInTheTempoSyncTables)
{
    // A position is the entry's index divided by the last index, so 0.5 is entry 5 of 0 to 14 in
    // one table and entry 4 of 0 to 9 in the other. Lengths slightly off an entry still match, as
    // 16.005 does, and -1 means no match.
    EXPECT_DOUBLE_EQ (fx::Fx::beatLengthPosition (0.5, false), 5.0 / 14);
    EXPECT_DOUBLE_EQ (fx::Fx::beatLengthPosition (0.5, true), 4.0 / 9);
    EXPECT_DOUBLE_EQ (fx::Fx::beatLengthPosition (16.005, true), 1.0);
    EXPECT_EQ (fx::Fx::beatLengthPosition (3.0, true), -1.0);
    EXPECT_EQ (fx::Fx::beatLengthPosition (std::nan (""), false), -1.0);
}

TEST (Fx, SharedScratchIsAlignedAndRoundedToEightSamples)
{
    // 253 samples round up to 256, the next multiple of eight. The memory belongs to the class and
    // not to an object, so the test has to free it, or it would remain for later tests.
    fx::Fx::allocateSharedScratch ({ 44100.0, 253 });
    EXPECT_EQ (fx::Fx::getSharedScratchLength(), 256);
    for (int c = 0; c < 4; ++c)
    {
        ASSERT_NE (fx::Fx::getSharedScratch (c), nullptr);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (fx::Fx::getSharedScratch (c)) % 32, 0u);
    }
    // Valid buffer indices run from 0 to 3.
    EXPECT_EQ (fx::Fx::getSharedScratch (4), nullptr);
    fx::Fx::freeSharedScratch();
    EXPECT_EQ (fx::Fx::getSharedScratch (0), nullptr);
}

TEST (MacroFx, WrapsItsInnerEffectsNameHistoryAndTempo)
{
    test_support::GainTestFx macro (1.0f, 250);
    EXPECT_EQ (macro.getName(), "MacroRecorder");
    EXPECT_EQ (macro.getHistoryMs(), 250);
    EXPECT_EQ (macro.getTweak (fx::MacroFx::powerTweak).getFirstValue(), 1.0);
    // No inner tweaks: Power, Amount, then ten curve tweaks for each of the two leveller trims.
    EXPECT_EQ (macro.getNumTweaks(), 2 + 20);
    EXPECT_EQ (macro.getTweakInfo (2).name, "Input gainAmount");
    // Index 22 is one past the last tweak and is answered with an invalid info of kind -1.
    EXPECT_EQ (macro.getTweakInfo (22).kind, -1);

    macro.setBeatLength (2.0);
    EXPECT_EQ (macro.getBeatLength(), 2.0);
    macro.setBeatTime (300.0, true);
    EXPECT_EQ (macro.getInnerFx().getBeatTime (true), 300.0);

    // Power on: the main beat time catches up with the live one; both effects switch on.
    fx::MultiTweak<1> on;
    on.setBool (true, 0);
    macro.setTweak (fx::MacroFx::powerTweak, on);
    EXPECT_EQ (macro.getInnerFx().getBeatTime (false), 300.0);
    // Each effect gets a block of its own, since a request is taken up in process; one block is
    // enough to go from starting to running.
    runBlocks (macro, 1);
    runBlocks (macro.getInnerFx(), 1);
    EXPECT_EQ (macro.getActivationState(), fx::Fx::running);
    EXPECT_EQ (macro.getInnerFx().getActivationState(), fx::Fx::running);

    fx::MultiTweak<2> amount;
    amount.setValue (0.25, 0).setValue (0.75, 1);
    macro.setTweak (fx::MacroFx::amountTweak, amount);
    EXPECT_EQ (macro.getAmount (1), 0.75);
}

TEST (RingBuffer, KeepsTheLatestFramesAcrossTheWrap)
{
    audio::RingBuffer<float> ring;
    ring.setSize (2, 10);
    juce::AudioBuffer<float> block (1, 7);
    audio::ProcessBuffer<float> view;
    // Writes 0 to 20 in blocks of seven into ten frames, so the second and third writes wrap
    // around the end. The ten newest values are then 11 to 20.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 7; ++i)
            block.setSample (0, i, (float) (round * 7 + i));
        view.view (block);
        ring.write (view, 7);
    }
    EXPECT_EQ (ring.getNumFrames(), 10);
    juce::AudioBuffer<float> out (2, 12);
    out.clear();
    // Asking for 12 frames yields the 10 that the ring holds.
    ASSERT_EQ (ring.readLatest (out, 12), 10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (out.getSample (0, i), (float) (11 + i));
        EXPECT_EQ (out.getSample (1, i), 0.0f) << "a channel the block lacks is silent";
    }

    // A block longer than the ring leaves only its tail.
    juce::AudioBuffer<float> big (1, 25);
    for (int i = 0; i < 25; ++i)
        big.setSample (0, i, (float) i);
    view.view (big);
    ring.write (view, 25);
    ring.readLatest (out, 3);
    EXPECT_EQ (out.getSample (0, 0), 22.0f);
    EXPECT_EQ (out.getSample (0, 2), 24.0f);
}

} // namespace
