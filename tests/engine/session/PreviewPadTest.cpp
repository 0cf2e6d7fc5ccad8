/*
 * Plays a preview pad through a real processor and playback, with the test standing in for the
 * audio callback. The pad's play requests pass through the host straight to the playback, and
 * sound comes out only when render() asks for blocks. Tests judge sound by the loudest sample,
 * state changes by what the listener collected, and the session's grid by a start count. A free
 * play that runs out is told through the message loop, so such tests render past the clip's end
 * first and then run messages.
 */
#include "tests/engine/session/EngineSessionFixture.h"

#include "engine/session/PreviewPad.h"
#include "engine/audio/PreviewPlayback.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

namespace preview_pad_tests
{

using marlowfen_engine::PadAudioProcessor;
using marlowfen_engine::PreviewPad;
using marlowfen_engine::PreviewPlayback;
using Guard = test_support::AllocationGuard;

/** The session's part for the preview pad: its clock state, and the play requests passed on to the
    preview playback, as the session audio processor's block carries them out. */
struct Host : PreviewPad::Host
{
    explicit Host (PreviewPlayback& p) : playback (p) {}
    bool isClockStopped() const override { return clockStopped; }
    // Passes the request on within the pad's own call, so the playback has it before the next
    // rendered block.
    void setPreviewPlayState (bool playing, bool freePlay) override { playback.setPlayState (playing, freePlay); ++requests; }

    PreviewPlayback& playback;
    bool clockStopped = true;
    int requests = 0;
};

struct Listener : PreviewPad::Listener
{
    void freePlayChanged (PreviewPad*, bool on) override { heard.push_back (on); }
    std::vector<bool> heard;
};

struct PreviewPadFixture : session_tests::EngineSessionFixture
{
    static constexpr double rate = 48000.0;
    static constexpr int block = 128;

    PreviewPadFixture()
    {
        makeSession();
        // With the default clipLength of 4 * 128 = 512 samples the clip lasts about 10.7 ms at 48
        // kHz, so a few blocks use it up. Tests that need a longer one set clipLength and give the
        // processor a new source.
        processor.setSource (pad_tests::makeRampClip (clipLength), 120.0, 2);
        playback.prepareToPlay (rate, block);
        preview = std::make_unique<PreviewPad> (&session->getDeviceMapper(), host);
        preview->setAudioProcessor (&processor);
    }

    ~PreviewPadFixture() override
    {
        preview->setAudioProcessor (nullptr);
        preview.reset();
    }

    /** Renders blocks as the session's block does; returns the loudest sample heard. */
    float render (int blocks)
    {
        float loudest = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            // The playback adds to what the buffer holds, so without the clear one block's sound
            // would be measured again in the next.
            buffer.clear();
            playback.renderAdding (buffer, midi, host.clockStopped); // a stopped clock: "Bypass Clock" on
            loudest = std::max (loudest, buffer.getMagnitude (0, block));
        }
        return loudest;
    }

    // Adds up the start counts of every pad in every group; zero means that the preview set off no
    // grid pad.
    int gridStarts() const
    {
        int starts = 0;
        auto* audio = session->getAudioProcessor();
        for (int g = 0; g < audio->getNumGroups(); ++g)
            for (int r = 0; r < audio->getGroup (g)->getNumPads(); ++r)
                starts += engine_tests::testPad (*audio->getGroup (g), r).starts.load();
        return starts;
    }

    juce::int64 clipLength = 4 * block;
    // The order of these members matters: the playback is built on the processor and the host on
    // the playback, so each has to stand above its user.
    PadAudioProcessor processor { "PreviewPadAudioProcessor", true };
    PreviewPlayback playback { processor };
    Host host { playback };
    std::unique_ptr<PreviewPad> preview;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
};

TEST_F (PreviewPadFixture, FreePlayIsHeardAtOnceWithoutTouchingTheGrid)
{
    // A clip of 100 blocks cannot run out in the 45 blocks rendered below (4 + 40 + 1), so the
    // silence at the end comes from switching free play off.
    clipLength = 100 * block;
    processor.setSource (pad_tests::makeRampClip (clipLength), 120.0, 2);
    Listener listener;
    preview->addListener (&listener);
    preview->addListener (&listener);

    preview->setFreePlay (true);
    EXPECT_TRUE (preview->isFreePlay());
    EXPECT_EQ (preview->getPlayModeId(), PadAudioProcessor::oneShotMode);
    EXPECT_FALSE (preview->isPlayPauseOn());
    EXPECT_EQ (listener.heard, std::vector<bool> { true }) << "one entry for a listener added twice";

    // Drops whatever the set-up counted, since the check is about rendering alone. The
    // expectations stay outside the guarded scope because they may allocate.
    Guard::resetViolations();
    float heard;
    {
        Guard::ScopedRealTimeSection realTime;
        heard = render (4);
    }
    EXPECT_GT (heard, 0.05f);
    EXPECT_EQ (Guard::getViolations (Guard::heapUse), 0) << Guard::getReport();
    EXPECT_EQ (gridStarts(), 0);
    EXPECT_FALSE (processor.isQuantisedStart());

    preview->setFreePlay (false);
    EXPECT_EQ (preview->getPlayModeId(), PadAudioProcessor::loopMode);
    render (40);
    EXPECT_EQ (render (1), 0.0f);
    EXPECT_EQ (listener.heard, (std::vector<bool> { true, false }));
    EXPECT_EQ (gridStarts(), 0);
    preview->removeListener (&listener);
}

TEST_F (PreviewPadFixture, AFreePlayThatEndsByItselfTurnsFreePlayOff)
{
    Listener listener;
    preview->addListener (&listener);
    preview->setFreePlay (true);
    // 512 / 128 + 20 = 24 blocks: four hold the clip and the rest carry the playback past its end.
    render (clipLength / block + 20);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! preview->isFreePlay(); }));
    EXPECT_EQ (listener.heard, (std::vector<bool> { true, false }));
    EXPECT_EQ (preview->getPlayModeId(), PadAudioProcessor::loopMode);
    preview->removeListener (&listener);
}

// The store's row plays its preview free at once: the stop of what the pad played before may reach
// the processor's block, and be told, after the free play began and before its start was heard. That
// stop is not the free play's end: the preview plays on free, and the row goes on showing Stop.
TEST_F (PreviewPadFixture, AStopToldBeforeTheFreePlaysStartDoesNotEndIt)
{
    clipLength = 100 * block;
    processor.setSource (pad_tests::makeRampClip (clipLength), 120.0, 2);
    int playbackState = 0;
    while (processor.idOfParameterIndex (playbackState) != PadAudioProcessor::playbackStateId)
        ++playbackState;

    preview->setFreePlay (true);
    preview->audioProcessorParameterChanged (&processor, playbackState, (float) PadAudioProcessor::stoppedState / 8.0f);
    // The condition is never met, so messages run for the whole limit and an end queued by the
    // stop has time to arrive.
    test_support::runMessageLoopUntil ([] { return false; }, 200);
    EXPECT_TRUE (preview->isFreePlay()) << "a stop told before the start ended the free play";
    EXPECT_GT (render (4), 0.05f);
    EXPECT_TRUE (preview->isFreePlay());

    // Its own end still ends it.
    render ((int) (clipLength / block) + 20);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! preview->isFreePlay(); }));
}

TEST_F (PreviewPadFixture, LoadingAnotherItemEndsFreePlayQuietly)
{
    Listener listener;
    // Switched on before the listener joins, so anything the listener hears can only come from the
    // load.
    preview->setFreePlay (true);
    preview->addListener (&listener);
    preview->loadMedia (folder.getChildFile ("pattern.mid").getFullPathName());
    EXPECT_FALSE (preview->isFreePlay());
    EXPECT_TRUE (listener.heard.empty());
    preview->removeListener (&listener);
}

TEST_F (PreviewPadFixture, APressWhileTheClockIsStoppedLeavesNothingWaiting)
{
    preview->setPlayModeId (PadAudioProcessor::loopMode);
    preview->setSourceReady (true); // as the media loader marks it
    host.clockStopped = true;
    // A quantised press would wait for a grid point of a clock that is not running. Press and
    // release must therefore leave no pending action, and the start has to reach the host
    // directly.
    preview->onPress (true);
    preview->onPress (false);

    EXPECT_FALSE (processor.isQuantizedActionPending());
    EXPECT_FALSE (preview->isActionScheduled());
    EXPECT_GE (host.requests, 1);
    EXPECT_GT (render (4), 0.05f);
    EXPECT_EQ (gridStarts(), 0);
}

TEST_F (PreviewPadFixture, FreePlayIsACommandOfThePreviewFamily)
{
    control::ControlDescription description;
    control::ControlAddress address (control::FamilyIndex (33), control::DeviceIndex (1), control::ControlIndex (PreviewPad::freePlayCommand));
    ASSERT_TRUE (session->getDeviceMapper().describeControl (address, description));
    EXPECT_EQ (description.identifier, "FreePlayPause");
    EXPECT_EQ (description.displayName, "Play Unquantized");
    EXPECT_EQ (preview->getFamilyName(), "PreviewPad");
    EXPECT_EQ (preview->getPadRow(), nullptr);
}

} // namespace preview_pad_tests
