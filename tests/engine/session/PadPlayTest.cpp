#include "fx/fx/LimiterKernel.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/engine/session/StateCollector.h"
#include "tests/support/AllocationGuard.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace session_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;
using pad_tests::beatSamples;
using pad_tests::block;

/** A session of real pads rendered offline, block by block, with the clock running from sample 0;
    a pad's press is made between blocks, as the message thread would. */
struct PlaySession : EngineSessionFixture
{
    /** Without stretching, pad audio processors without the time stretcher: setting up 64 stretchers
        costs a second (minutes under ThreadSanitizer), and most clips here play at their own tempo.
        With it, the session's own pad audio processors. */
    explicit PlaySession (bool stretching = false)
    {
        centre.addListener (&collector);
        auto options = makeOptions();
        options.makePadProcessor = nullptr;
        if (! stretching)
            options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
                return new PadAudioProcessor (name, false);
            };
        makeSession (std::move (options));
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (pad_tests::rate, block);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f);
        // The performer's clock runs from the first block on.
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
    }

    ~PlaySession() override
    {
        centre.removeListener (&collector);
        session.reset();
    }

    /** Loads a generated clip of the given beats at 120 BPM into a pad, with a quantisation of one beat. */
    Pad& loadPad (int column, int row, int playMode, int beats)
    {
        auto& pad = *session->getPad (column, row);
        processorOf (pad).setSource (pad_tests::makeRampClip ((juce::int64) beats * beatSamples), 120.0, beats);
        pad.setSourceReady (true);
        pad.setPlayModeId (playMode);
        pad.setQuantizeValue (1.0);
        return pad;
    }

    static PadAudioProcessor& processorOf (Pad& pad) { return *static_cast<PadAudioProcessor*> (pad.getAudioProcessor()); }

    void renderBlock()
    {
        buffer.clear();
        session->getAudioProcessor()->processBlock (buffer, midi);
    }

    /** Renders until the output holds at least the given number of samples. */
    void renderUntil (juce::int64 samples)
    {
        while ((juce::int64) left.size() < samples)
        {
            renderBlock();
            // The output limiter delays everything by its look-ahead: dropping it keeps the
            // output on the clock's own sample count.
            const auto skip = juce::jmin (block, limiterDelayLeft);
            left.insert (left.end(), buffer.getReadPointer (0) + skip, buffer.getReadPointer (0) + block);
            limiterDelayLeft -= skip;
        }
    }

    bool soundAt (juce::int64 sample) const { return std::abs (left[(size_t) sample]) > 0.0f; }
    bool silentBetween (juce::int64 from, juce::int64 to) const
    {
        for (auto i = from; i < to; ++i)
            if (soundAt (i))
                return false;
        return true;
    }

    /** Starts every pad of the grid looping, then renders a while inside a real-time section: no
        allocation, and the pads heard together. */
    /** With stretched set, measured once every pad's stretcher has its kits: they are made off the
        audio thread once the pads play, which a loaded machine or a sanitizer build can make take
        longer than the blocks measured. */
    void expectSixtyFourPlayingPadsAllocateNothing (bool stretched = false)
    {
        std::vector<Pad*> pads;
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 8; ++row)
                pads.push_back (&loadPad (column, row, PadAudioProcessor::loopMode, 1));
        for (auto* pad : pads)
            pad->setDirectPlay (true);
        // Low enough that the sum stays under the output limiter's ceiling.
        session->getAudioProcessor()->setMasterVolume (1.0f / 64.0f);

        renderUntil ((juce::int64) left.size() + 20 * block);
        if (stretched)
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
                return std::all_of (pads.begin(), pads.end(), [] (Pad* pad) { return processorOf (*pad).getStretcher()->hasKits(); });
            }, 120000)) << "the pads were not stretched";
        test_support::AllocationGuard::resetViolations();
        {
            const test_support::AllocationGuard::ScopedRealTimeSection realTime;
            for (int b = 0; b < 200; ++b)   // once round every loop
                renderBlock();
        }
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
        // One pad alone peaks at 0.9 / 64 here.
        EXPECT_GT (buffer.getMagnitude (0, 0, block), 0.1f) << "the pads are heard together";
    }

    StateCollector collector;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    std::vector<float> left;
    int limiterDelayLeft = fx::LimiterKernel::latency;
};

enum Outcome { keepsPlaying, stops, starts, restarts };

struct ModeCase
{
    int playMode;
    Outcome afterRelease, afterSecondPress;
};

class PlayModes : public PlaySession, public ::testing::WithParamInterface<ModeCase> {};

/** Press before beat 1, release before beat 2, press again before beat 3: each start or stop lands on
    the beat that follows. */
TEST_P (PlayModes, PressReleaseAndPressAgainActOnTheNextBeat)
{
    const auto& c = GetParam();
    auto& pad = loadPad (0, 0, c.playMode, 4);

    renderUntil (10 * block);
    pad.setPlay (true);
    EXPECT_TRUE (pad.isQuantizePending());
    renderUntil (200 * block);
    pad.setPlay (false);
    renderUntil (400 * block);
    pad.setPlay (true);
    renderUntil (700 * block);

    // Both the clip's edge fade and the start ramp begin at zero gain on the start sample.
    EXPECT_EQ (pad_tests::firstSoundAt (left), beatSamples + 1);

    // A quantised stop is scheduled three blocks early, so that its fade has ended on the beat.
    if (c.afterRelease == stops)
        EXPECT_TRUE (silentBetween (2 * beatSamples, 400 * block));
    else
        EXPECT_TRUE (soundAt (2 * beatSamples + 1000));

    switch (c.afterSecondPress)
    {
        case stops:
            EXPECT_TRUE (soundAt (3 * beatSamples - 2000));
            EXPECT_TRUE (silentBetween (3 * beatSamples, 700 * block));
            break;
        case starts:
            EXPECT_TRUE (silentBetween (400 * block, 3 * beatSamples + 1));
            EXPECT_TRUE (soundAt (3 * beatSamples + 1));
            break;
        case restarts:
        {
            // One block of fade after the beat, then the clip from its start: far below the level it had reached.
            const auto restartedAt = 3 * beatSamples + 4 * block + 1000;
            EXPECT_LT (left[(size_t) restartedAt], 0.5f * left[(size_t) (3 * beatSamples - 1000)]);
            EXPECT_TRUE (soundAt (restartedAt));
            break;
        }
        case keepsPlaying:
            EXPECT_TRUE (soundAt (3 * beatSamples + 1000));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (Table, PlayModes, testing::Values (
    ModeCase { PadAudioProcessor::loopMode, keepsPlaying, stops },
    ModeCase { PadAudioProcessor::oneShotMode, keepsPlaying, stops },
    ModeCase { PadAudioProcessor::holdLoopMode, stops, starts },
    ModeCase { PadAudioProcessor::oneShotRetriggerMode, keepsPlaying, restarts }));

TEST_F (PlaySession, ASecondPressBeforeTheBeatCancelsTheStart)
{
    auto& pad = loadPad (1, 2, PadAudioProcessor::loopMode, 2);
    renderUntil (10 * block);
    pad.setPlay (true);
    pad.setPlay (false);
    pad.setPlay (true);   // the second press
    EXPECT_FALSE (pad.isQuantizePending());
    EXPECT_FALSE (pad.isActionScheduled());
    renderUntil (3 * beatSamples);
    EXPECT_EQ (pad_tests::firstSoundAt (left), -1);
}

TEST_F (PlaySession, AOneShotPlaysToItsEndAndTheStopReachesTheListeners)
{
    auto& pad = loadPad (2, 3, PadAudioProcessor::oneShotMode, 1);
    const auto padState = padAddress (pad, Pad::padStateCommand);
    const auto lastPadStateIs = [&] (int state) {
        return test_support::runMessageLoopUntil ([&] {
            auto values = collector.valuesOf (padState);
            return ! values.empty() && values.back().getInteger() == state;
        }, 20000);
    };

    renderUntil (10 * block);
    pad.setPlay (true);
    pad.setPlay (false);
    EXPECT_TRUE (lastPadStateIs (Pad::loaded));   // waiting for the beat: not playing yet
    renderUntil (beatSamples + 10 * block);
    // On the pad's own address, as a skin or controller hears it.
    EXPECT_TRUE (lastPadStateIs (Pad::playingState));
    EXPECT_TRUE (pad.isPlaying());

    renderUntil (2 * beatSamples + 10 * block);
    EXPECT_TRUE (soundAt (beatSamples + 1000));
    EXPECT_TRUE (silentBetween (2 * beatSamples + block, 2 * beatSamples + 10 * block));
    EXPECT_TRUE (lastPadStateIs (Pad::loaded));
    EXPECT_FALSE (pad.isPlaying());
    const auto plays = collector.valuesOf (padAddress (pad, Pad::playCommand));
    ASSERT_FALSE (plays.empty());
    EXPECT_FALSE (plays.back().getLogic());
}

// The editor changes a pad's play mode while the pad plays: the pass playing ends as the new
// mode says, a loop made a one-shot once, a one-shot made a loop never.
TEST_F (PlaySession, APlayModeChangedWhilePlayingRulesThePassInProgress)
{
    struct Case { int from, to; bool heardAfterThePass; };
    int column = 0;
    for (auto c : { Case { PadAudioProcessor::loopMode, PadAudioProcessor::oneShotMode, false },
                    Case { PadAudioProcessor::oneShotMode, PadAudioProcessor::loopMode, true } })
    {
        auto& pad = loadPad (column++, 0, c.from, 1);
        const auto start = (juce::int64) left.size();
        pad.setQuantizeValue (0.0);
        pad.setPlay (true);
        renderUntil (start + beatSamples / 2);
        ASSERT_TRUE (soundAt (start + beatSamples / 4)) << c.from;

        pad.setPlayModeCommand (c.to);
        renderUntil (start + 3 * beatSamples);
        EXPECT_EQ (! silentBetween (start + beatSamples + 4 * block, start + 3 * beatSamples), c.heardAfterThePass)
            << "from mode " << c.from << " to " << c.to;
        pad.setDirectPlay (false);
        renderUntil (start + 4 * beatSamples);
    }
}

TEST_F (PlaySession, ThePadsOfAColumnExcludeEachOther)
{
    auto& first = loadPad (0, 0, PadAudioProcessor::loopMode, 2);
    auto& second = loadPad (0, 1, PadAudioProcessor::loopMode, 2);
    first.setDirectPlay (true);
    renderUntil (10 * block);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return first.isPlaying(); }, 20000));

    second.setPlay (true);
    renderUntil (beatSamples + 10 * block);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return second.isPlaying() && ! first.isPlaying(); }, 20000));
}

TEST_F (PlaySession, QuantizeValuesAndTheirTexts)
{
    auto& pad = loadPad (0, 0, PadAudioProcessor::loopMode, 2);
    struct Case { double value; const char* text; int index; double readBack; };
    for (auto c : { Case { -1.0, "GLOBAL", 5, -1.0 }, Case { 0.0, "-", 9, 0.0 }, Case { 0.125, "1/8", 0, 0.125 },
                    Case { 32.0, "32", 8, 32.0 }, Case { 3.0, "none", 9, 0.0 }, Case { 1.0, "1", 3, 1.0 } })
    {
        pad.setQuantizeValue (c.value);
        EXPECT_EQ (pad.getPublishedString (Pad::quantizeValueStringCommand), c.text) << c.value;
        EXPECT_EQ (pad.getQuantizeIndex(), c.index) << c.value;
        EXPECT_EQ (pad.getQuantizeValue(), c.readBack) << c.value;
    }

    // Without quantisation a press plays at once.
    pad.setQuantizeValue (0.0);
    pad.setPlay (true);
    EXPECT_FALSE (pad.isQuantizePending());
    renderUntil (4 * block);
    EXPECT_EQ (pad_tests::firstSoundAt (left), 1);
}

TEST_F (PlaySession, APlayRequestOnAnEmptyPadIsIgnored)
{
    auto& pad = *session->getPad (4, 4);
    pad.setPlayModeId (PadAudioProcessor::loopMode);
    pad.setPlay (true);
    EXPECT_FALSE (pad.isQuantizePending());
    renderUntil (2 * beatSamples);
    EXPECT_EQ (pad_tests::firstSoundAt (left), -1);
    EXPECT_FALSE (pad.isPlaying());
}

TEST (PadTimeText, WholeSecondsReadAsMinutesAndHours)
{
    for (auto [seconds, text] : { std::pair { 0, "0:00" }, { 59, "0:59" }, { 60, "1:00" }, { 65, "1:05" }, { 3599, "59:59" }, { 3600, "1:00:00" },
                                  { 3725, "1:02:05" }, { -4, "0:00" } })
        EXPECT_EQ (Pad::timeText (seconds), text) << seconds;
}

TEST_F (PlaySession, SixtyFourPlayingPadsAllocateNothingOnTheAudioThread)
{
    expectSixtyFourPlayingPadsAllocateNothing();
}

#if defined(__SANITIZE_THREAD__)
constexpr bool underThreadSanitizer = true;
#else
constexpr bool underThreadSanitizer = false;
#endif

struct StretchingPlaySession : PlaySession
{
    // Under ThreadSanitizer the stretchers are not even made: the test is skipped.
    StretchingPlaySession() : PlaySession (! underThreadSanitizer) {}
};

// The session's own pads, their clips stretched to a clock faster than their tempo.
TEST_F (StretchingPlaySession, SixtyFourStretchedPadsAllocateNothingOnTheAudioThread)
{
    if (underThreadSanitizer)
        GTEST_SKIP() << "64 time stretchers rendering are far too slow under ThreadSanitizer";
    // The tempo a performer types: it takes the clock on its next beat, before the pads are loaded.
    session->getBeatDeviceController()->setBpm (132.0);
    renderUntil (2 * beatSamples);
    ASSERT_EQ (session->getBeatClock()->getBpm(), 132.0) << "the clock never took the tempo";
    expectSixtyFourPlayingPadsAllocateNothing (true);
}

// Eight pads playing their clips at the clock's tempo, resampled, are handed to their stretchers
// together on the beat a new tempo applies on: never more in one block than the session's budget
// allows, as each hand-over works out a whole start, the others playing resampled a block more; all
// of them within a few blocks, and heard in every block.
TEST_F (StretchingPlaySession, PadsHandedToTheirStretchersTogetherTakeTurnsWithinTheBlocksBudget)
{
    if (underThreadSanitizer)
        GTEST_SKIP() << "time stretchers rendering are far too slow under ThreadSanitizer";
    constexpr int pads = 8;
    auto* root = session->getAudioProcessor();
    const int budget = root->getHandOverBudget().getLimit();
    root->setMasterVolume (1.0f / pads);

    std::vector<Pad*> playing;
    for (int column = 0; column < pads; ++column)
        playing.push_back (&loadPad (column, 0, PadAudioProcessor::loopMode, 1));
    const auto stretcherOf = [] (Pad* pad) { return processorOf (*pad).getStretcher(); };
    const auto every = [&] (auto&& holds) { return std::all_of (playing.begin(), playing.end(), [&] (Pad* pad) { return holds (*stretcherOf (pad)); }); };
    for (auto* pad : playing)
    {
        pad->setQuantizeValue (0.0);
        pad->setPlay (true);
    }
    renderUntil ((juce::int64) left.size() + block);

    // Asked for the next beat: kits not held are made before it. A device's blocks come in real
    // time, in which they are made and the spares readied one after the other; the test waits for
    // all of them, so that every pad would hand over in the same block.
    session->getBeatDeviceController()->setBpm (132.0);
    std::vector<int> jumpsSeen;
    for (auto* pad : playing)
        jumpsSeen.push_back (stretcherOf (pad)->getJumpsInPlay());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        return every ([] (const auto& stretcher) { return stretcher.hasKits() && stretcher.holdsKits() && stretcher.isSpareReady(); });
    }, 60000));

    int waiting = pads, blocksAfterTheFirst = 0, mostInABlock = 0;
    for (const auto end = (juce::int64) left.size() + 2 * beatSamples; waiting > 0 && (juce::int64) left.size() < end;)
    {
        const auto from = (juce::int64) left.size();
        renderUntil (from + block);
        EXPECT_FALSE (silentBetween (from, (juce::int64) left.size())) << "block " << from / block;
        int handedOver = 0;
        for (size_t p = 0; p < playing.size(); ++p)
        {
            const int jumps = stretcherOf (playing[p])->getJumpsInPlay();
            handedOver += jumps != std::exchange (jumpsSeen[p], jumps) ? 1 : 0;
        }
        mostInABlock = std::max (mostInABlock, handedOver);
        if (waiting < pads)
            ++blocksAfterTheFirst;
        waiting -= handedOver;
    }
    EXPECT_EQ (waiting, 0) << "pads not handed over within two beats";
    EXPECT_LE (mostInABlock, budget);
    EXPECT_LE (blocksAfterTheFirst, (pads + budget - 1) / budget) << "the last hand-over, in blocks after the first";
}

// Presses on the message thread while the audio thread renders: the pending action, the
// feedback and the published states cross threads.
TEST_F (PlaySession, PressesWhileTheAudioThreadPlays)
{
    auto& pad = loadPad (3, 3, PadAudioProcessor::holdLoopMode, 1);
    std::atomic<bool> done { false };
    std::atomic<int> blocksRendered { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> out (2, block);
        juce::MidiBuffer events;
        while (! done.load())
        {
            session->getAudioProcessor()->processBlock (out, events);
            ++blocksRendered;
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        pad.setPlay ((i % 2) == 0);
        test_support::runMessageLoopUntil ([] { return false; }, 1);
    }

    done.store (true);
    audio.join();
    EXPECT_GT (blocksRendered.load(), 0);

    // The last press was let go: a beat later the pad has stopped, and it still answers a press.
    const auto renderABeat = [this] { for (int b = 0; b < beatSamples / block + 10; ++b) renderBlock(); };
    renderABeat();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! pad.isPlaying(); }, 20000));
    pad.setPlay (true);
    renderABeat();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pad.isPlaying(); }, 20000));
    EXPECT_GT (buffer.getMagnitude (0, 0, block), 0.0f);
}

} // namespace session_tests
