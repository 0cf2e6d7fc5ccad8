#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include "ombra/DeviceLockedPrepare.h"
#include "ombra/warp/TimeStretchKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace pad_tests
{

using marlowfen_engine::PadAudioProcessor;

/** A device's thread as juce's device manager runs it: each block under the callback lock, which
    the device manager also holds while it tells its callbacks that a device starts. Paced at
    about the block's duration. */
class LockedDevice
{
public:
    LockedDevice (double sampleRate, std::function<void()> renderBlock)
        : period (std::chrono::microseconds ((long long) (1.0e6 * block / sampleRate))),
          thread ([this, render = std::move (renderBlock)] { run (render); })
    {
    }

    ~LockedDevice()
    {
        stopping = true;
        thread.join();
    }

    juce::CriticalSection callbackLock;
    std::atomic<int> blocks { 0 };

private:
    const std::chrono::microseconds period;
    std::atomic<bool> stopping { false };
    std::thread thread;

    void run (const std::function<void()>& render)
    {
        while (! stopping)
        {
            {
                const juce::ScopedLock hold (callbackLock);
                render();
            }
            ++blocks;
            std::this_thread::sleep_for (period);
        }
    }
};

TEST (PadPrepare, AFirstStretchedPrepareAtARateLeavesTheDeviceRunningWhileTheStretcherIsMeasured)
{
    // The stretcher's delay tables ship for 44.1 and 48 kHz only; no other test of this suite plays at 32 kHz.
    constexpr double otherRate = 32000.0;
    ASSERT_FALSE (ombra::TimeStretchKit::hasDelays ((float) otherRate));

    // The clock runs faster than the clip's tempo: the pad stretches.
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (otherRate);
    clock.setBpm (132.0);
    PadAudioProcessor pad { "Column1Pad1", true };
    pad.setBeatClock (&clock);
    pad.setSource (makeRampClip (8 * beatSamples), 120.0, 8);
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;

    std::atomic<bool> playing { false };
    std::atomic<int> blocksBeforeTheTables { 0 };
    test_support::AllocationGuard::resetViolations();
    LockedDevice device (otherRate, [&] {
        if (! playing)
            return;
        {
            const test_support::AllocationGuard::ScopedRealTimeSection realTime;
            clock.advance (block);
            pad.processBlock (buffer, midi);
        }
        if (! ombra::TimeStretchKit::hasDelays ((float) otherRate))
            ++blocksBeforeTheTables;
    });

    {
        // As the device manager does when the device starts: the device waits meanwhile.
        const juce::ScopedLock hold (device.callbackLock);
        pad.prepareToPlay (otherRate, block);
        clock.start (0.0);
        pad.start (false);
        playing = true;
    }

    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return ombra::TimeStretchKit::hasDelays ((float) otherRate); }, 180000));
    const int measuredAt = device.blocks.load();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return device.blocks.load() > measuredAt + 100; }, 60000));

    // The tables were measured while the device played the stretched pad, not while it waited.
    EXPECT_GT (blocksBeforeTheTables.load(), 0);
    {
        const juce::ScopedLock hold (device.callbackLock);
        EXPECT_TRUE (pad.isPlaying());
        EXPECT_GT (buffer.getMagnitude (0, 0, block), 0.0f);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

TEST (PadPrepare, PadsPreparedAsTheDeviceStartsLeaveItPlayingWhileTheirStretchersAreMade)
{
    // Making a pad's two stretch kits takes tens of milliseconds: a session's pads prepared inside
    // the device's lock kept the device waiting for all of them.
    constexpr int padCount = 16;
    const auto liveKits = [] { return ombra::LiveInstances<ombra::TimeStretchKit>::get(); };
    const int kitsBefore = liveKits();

    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (rate);
    clock.setBpm (132.0);
    std::vector<std::unique_ptr<PadAudioProcessor>> pads;
    std::vector<juce::AudioBuffer<float>> outputs;
    for (int k = 0; k < padCount; ++k)
    {
        pads.push_back (std::make_unique<PadAudioProcessor> ("Column1Pad" + juce::String (k + 1), true));
        pads.back()->setBeatClock (&clock);
        pads.back()->setSource (makeRampClip (8 * beatSamples), 120.0, 8);
        outputs.emplace_back (2, block);
    }
    juce::MidiBuffer midi;

    std::atomic<bool> playing { false };
    std::atomic<int> blocksWhileKitsAreMade { 0 };
    test_support::AllocationGuard::resetViolations();
    LockedDevice device (rate, [&] {
        if (! playing)
            return;
        {
            const test_support::AllocationGuard::ScopedRealTimeSection realTime;
            clock.advance (block);
            for (int k = 0; k < padCount; ++k)
                pads[(size_t) k]->processBlock (outputs[(size_t) k], midi);
        }
        if (liveKits() < kitsBefore + 2 * padCount)
            ++blocksWhileKitsAreMade;
    });

    {
        // As the device host does when the device starts.
        const juce::ScopedLock hold (device.callbackLock);
        const ombra::DeviceLockedPrepare insideTheLock;
        for (auto& pad : pads)
            pad->prepareToPlay (rate, block);
        clock.start (0.0);
        for (auto& pad : pads)
            pad->start (false);
        playing = true;
    }

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return liveKits() >= kitsBefore + 2 * padCount; }, 180000));
    const int madeAt = device.blocks.load();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return device.blocks.load() > madeAt + 100; }, 60000));

    // The device played on while the kits were made, and every pad sounds once its kits are in.
    EXPECT_GT (blocksWhileKitsAreMade.load(), 0);
    {
        const juce::ScopedLock hold (device.callbackLock);
        for (int k = 0; k < padCount; ++k)
        {
            EXPECT_TRUE (pads[(size_t) k]->isPlaying()) << "pad " << k;
            EXPECT_GT (outputs[(size_t) k].getMagnitude (0, 0, block), 0.0f) << "pad " << k;
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

/** One pad on a clock at 132 BPM, prepared, rendered a block at a time as the audio thread does. */
struct PadOnAClock
{
    PadOnAClock()
    {
        clock.setSampleRate (rate);
        clock.setBpm (132.0);
        pad.setBeatClock (&clock);
        pad.prepareToPlay (rate, block);
    }

    /** One block: the clock moves on over it and the pad plays into it. */
    void renderBlock()
    {
        clock.advance (block);
        pad.processBlock (buffer, midi);
    }

    marlowfen_engine::BeatClock clock;
    PadAudioProcessor pad { "Column1Pad1", true };
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
};

TEST (PadPrepare, APadHoldsStretchKitsOnlyWhileItHoldsAClipItMayStretch)
{
    // 64 empty pads held a gigabyte of stretchers. Kits come with a clip that may be stretched, before
    // the audio thread can play it, and go once the audio thread has let go of the pad's last clip.
    const auto liveKits = [] { return ombra::LiveInstances<ombra::TimeStretchKit>::get(); };
    const int kitsBefore = liveKits();
    PadOnAClock played;
    auto& clock = played.clock;
    auto& pad = played.pad;
    const auto render = [&] (int blocks) {
        float loudest = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            played.renderBlock();
            loudest = std::max (loudest, played.buffer.getMagnitude (0, block));
        }
        return loudest;
    };
    EXPECT_EQ (liveKits(), kitsBefore);

    pad.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
    pad.setSource (makeRampClip (8 * beatSamples), 120.0, 8);
    EXPECT_EQ (liveKits(), kitsBefore);
    pad.setParameterById (PadAudioProcessor::timeStretchId, 1.0f, false);
    EXPECT_EQ (liveKits(), kitsBefore + 2);

    // A clip at 120 BPM against a clock at 132: stretched, and heard from the start.
    clock.start (0.0);
    pad.start (false);
    EXPECT_GT (render (16), 0.0f);
    EXPECT_TRUE (pad.isWarped());

    // Switched off and on while playing, the kits stay: the next block may stretch again.
    pad.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
    EXPECT_EQ (liveKits(), kitsBefore + 2);
    pad.setParameterById (PadAudioProcessor::timeStretchId, 1.0f, false);

    // Another clip keeps them; an empty pad gives them up once the playing clip is out.
    pad.setSource (makeRampClip (4 * beatSamples), 120.0, 4);
    render (4);
    EXPECT_EQ (liveKits(), kitsBefore + 2);
    pad.setSource (nullptr, -1.0, 0);
    EXPECT_EQ (liveKits(), kitsBefore + 2);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render (1); return liveKits() == kitsBefore; }, 60000));
    EXPECT_FALSE (pad.isPlaying());
}

TEST (PadPrepare, OnlyAClipThatNeedsStretchingMakesKitsAndGivesThemUpOnceItNoLongerDoes)
{
    // Every pad with a clip made two kits at load, about 3 MB, whether or not anything would ever
    // stretch it. Pads that never stretch play through tempo changes, asked for the next beat and set
    // at once, beside one at the clock's tempo that stays stopped: that one makes kits once a tempo is
    // asked, as a start would then stretch it, and gives them up once a start would no longer.
    const auto liveKits = [] { return ombra::LiveInstances<ombra::TimeStretchKit>::get(); };
    const int kitsBefore = liveKits();
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (rate);
    clock.setBpm (120.0);

    struct NeverStretched
    {
        const char* name;
        int parameter;
        float value;
        double clipBpm;
    };
    const NeverStretched neverStretched[] = {
        { "not following the tempo", PadAudioProcessor::tempoFollowId, 0.0f, 120.0 },
        { "stretching switched off", PadAudioProcessor::timeStretchId, 0.0f, 120.0 },
        { "a clip without a tempo", PadAudioProcessor::tempoFollowId, 1.0f, 0.0 },
        { "a clip whose tempo is not a number", PadAudioProcessor::tempoFollowId, 1.0f, std::nan ("") },
    };
    std::vector<std::unique_ptr<PadAudioProcessor>> pads;
    for (size_t p = 0; p < std::size (neverStretched); ++p)
        pads.push_back (std::make_unique<PadAudioProcessor> ("Column1Pad" + juce::String ((int) p + 1), true));
    pads.push_back (std::make_unique<PadAudioProcessor> ("Column2Pad1", true));
    auto& stopped = *pads.back();
    for (size_t p = 0; p < pads.size(); ++p)
    {
        pads[p]->setBeatClock (&clock);
        pads[p]->prepareToPlay (rate, block);
        if (p < std::size (neverStretched))
            pads[p]->setParameterById (neverStretched[p].parameter, neverStretched[p].value, false);
        pads[p]->setSource (makeRampClip (4 * beatSamples), p < std::size (neverStretched) ? neverStretched[p].clipBpm : 120.0, 4);
    }

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    test_support::AllocationGuard::resetViolations();
    const auto render = [&] (int blocks) {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < blocks; ++b)
        {
            clock.advance (block);
            for (auto& pad : pads)
                pad->processBlock (buffer, midi);
        }
    };
    clock.start (0.0);
    for (size_t p = 0; p < std::size (neverStretched); ++p)
        pads[p]->start (false);
    render (100);
    EXPECT_EQ (liveKits(), kitsBefore);

    clock.setBpmFromNextBeat (140.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render (1); return stopped.getStretcher()->holdsKits() && stopped.getStretcher()->hasKits(); }, 60000));
    render (2 * beatSamples / block);
    EXPECT_EQ (clock.getBpm(), 140.0);
    clock.setBpm (90.0);
    render (2 * beatSamples / block);

    for (size_t p = 0; p < std::size (neverStretched); ++p)
    {
        EXPECT_TRUE (pads[p]->isPlaying()) << neverStretched[p].name;
        EXPECT_FALSE (pads[p]->getStretcher()->holdsKits()) << neverStretched[p].name;
    }
    EXPECT_EQ (liveKits(), kitsBefore + 2);

    clock.setBpm (120.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render (1); return liveKits() == kitsBefore; }, 60000));
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

TEST (PadPrepare, APlayingPadWhoseStretchingIsSwitchedOffGivesUpItsKitsAndGetsThemBackWhenSwitchedOn)
{
    // Kits made for a loop are given up while it goes on playing resampled once stretching is off,
    // and come back while it plays once stretching is on again.
    PadOnAClock played;
    auto& clock = played.clock;
    auto& pad = played.pad;
    pad.setPlayMode (PadAudioProcessor::loopMode);
    pad.setSource (makeRampClip (8 * beatSamples), 120.0, 8);
    ASSERT_TRUE (pad.getStretcher()->holdsKits());
    const auto render = [&] { played.renderBlock(); };
    clock.start (0.0);
    pad.start (false);

    pad.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return ! pad.getStretcher()->holdsKits(); }, 60000))
        << "a loop that no longer stretches kept its kits";
    EXPECT_TRUE (pad.isPlaying());

    pad.setParameterById (PadAudioProcessor::timeStretchId, 1.0f, false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return pad.getStretcher()->hasKitsInPlace(); }, 60000))
        << "switched on again, the loop never got its kits back";
    EXPECT_TRUE (pad.isPlaying());
}

TEST (PadPrepare, APadStartedWhileManyStoppedPadsMakeTheirKitsGetsItsOwnFirst)
{
    // A tempo asked for the next beat makes every stopped pad at the clips' own tempo want kits at
    // once, a fraction of a second of making on one worker. A pad started meanwhile plays resampled
    // until its kits are in, and handed over once the tempo had applied: it went after every pad
    // asked before it, and came in late enough to be heard.
    constexpr int stoppedPads = 24;
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (rate);
    clock.setBpm (120.0);
    std::vector<std::unique_ptr<PadAudioProcessor>> pads;
    for (int p = 0; p <= stoppedPads; ++p)
    {
        pads.push_back (std::make_unique<PadAudioProcessor> ("Column1Pad" + juce::String (p + 1), true));
        pads.back()->setBeatClock (&clock);
        pads.back()->prepareToPlay (rate, block);
        pads.back()->setSource (makeRampClip (4 * beatSamples), 120.0, 4);
        ASSERT_FALSE (pads.back()->getStretcher()->holdsKits());
    }
    auto& started = *pads.back();
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const auto render = [&] {
        clock.advance (block);
        for (auto& pad : pads)
            pad->processBlock (buffer, midi);
    };
    clock.start (0.0);
    clock.setBpmFromNextBeat (140.0);
    render();
    started.start (false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return started.getStretcher()->hasKitsInPlace(); }, 60000));
    int stoppedWithKits = 0;
    for (int p = 0; p < stoppedPads; ++p)
        stoppedWithKits += pads[(size_t) p]->getStretcher()->hasKitsInPlace() ? 1 : 0;
    EXPECT_LT (stoppedWithKits, stoppedPads / 2) << "the playing pad's kits came after those of pads asked before it";
    EXPECT_TRUE (started.isPlaying());
}

TEST (PadPrepare, KitsMadeAgainAreReadyForAPressAsTheFirstWere)
{
    // A stopped pad gives its kits up while the clock plays at its clip's own tempo, and makes them
    // again once another is asked. The start its last kits recorded went with them: the new ones came
    // in unprimed, so that its next press started late, and a loop in play that a change of tempo
    // handed over to them from its resampler was heard jumping off its curve.
    PadOnAClock played;
    auto& clock = played.clock;
    auto& pad = played.pad;
    pad.setPlayMode (PadAudioProcessor::loopMode);
    pad.setSource (makeRampClip (4 * beatSamples), 120.0, 4);
    const auto render = [&] { played.renderBlock(); };
    clock.start (0.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return pad.isStretcherPrimed(); }, 60000));

    clock.setBpm (120.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return ! pad.getStretcher()->holdsKits(); }, 60000))
        << "kits no longer wanted were kept";
    clock.setBpm (132.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return pad.getStretcher()->hasKitsInPlace(); }, 60000));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return pad.isStretcherPrimed(); }, 60000))
        << "the kits made again were never primed for a press";
}

} // namespace pad_tests
