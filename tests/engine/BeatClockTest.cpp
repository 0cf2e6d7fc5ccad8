#include "engine/tempo/BeatClock.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{

using Clock = marlowfen_engine::BeatClock;

TEST (BeatClock, QuantizeIndexOfALength)
{
    struct Case { double beats; int index; };
    for (const auto& c : { Case { 0.25, 1 }, Case { 0.2505, 1 }, Case { 0.252, 9 }, Case { 0.0, 9 },
                           Case { 32.0, 8 }, Case { 0.125, 0 }, Case { std::nan (""), 9 } })
        EXPECT_EQ (clocks::BeatClock::quantizeIndex (c.beats), c.index) << c.beats;
}

struct PointCase
{
    const char* name;
    double bpm, positionUnits;
    int index;
    double lead, previous, next, nearest;
};

class BeatClockPoints : public testing::TestWithParam<PointCase> {};

TEST_P (BeatClockPoints, PreviousNextAndNearestPoint)
{
    const auto& c = GetParam();
    Clock clock;
    clock.setBpm (c.bpm);
    clock.start (c.positionUnits);

    EXPECT_NEAR (clock.getOffsetToPreviousPoint (c.index, c.lead), c.previous, 1e-9) << c.name;
    EXPECT_NEAR (clock.getTimeToNextPoint (c.index, c.lead), c.next, 1e-9) << c.name;
    EXPECT_NEAR (clock.getOffsetToNearestPoint (c.index, c.lead), c.nearest, 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Table, BeatClockPoints, testing::Values (
    PointCase { "a quarter into a beat", 120, 625, 3, 0, -125, 375, -125 },
    PointCase { "exactly on a beat", 120, 1000, 3, 0, 0, 0, 0 },
    PointCase { "exactly on an eighth", 120, 562.5, 0, 0, 0, 0, 0 },
    PointCase { "exactly on a quarter", 120, 625, 1, 0, 0, 0, 0 },
    PointCase { "exactly on a half", 120, 750, 2, 0, 0, 0, 0 },
    PointCase { "whole span", 120, 2000, 8, 0, -2000, 14000, -2000 },
    PointCase { "two beats at beat 3", 120, 1500, 4, 0, -500, 500, 500 },
    PointCase { "slower tempo", 60, 250, 3, 0, -500, 500, 500 },
    PointCase { "lead shifts the point under the clock", 120, 450, 3, 50, 0, 0, 0 },
    PointCase { "lead of more than two periods", 120, 625, 3, 1100, -225, 275, -225 },
    PointCase { "lead of an eighth grid", 120, 600, 0, 30, -5, 57.5, -5 },
    PointCase { "index 9 counts as a beat", 120, 625, 9, 0, -125, 375, -125 },
    PointCase { "tempo 0 answers 0", 0, 625, 3, 0, 0, 0, 0 }));

TEST (BeatClock, StoppedClockAnswersNoOffsets)
{
    Clock clock;
    clock.setPositionMs (625);
    EXPECT_EQ (clock.getOffsetToPreviousPoint (3, 0), 0.0);
    EXPECT_EQ (clock.getTimeToNextPoint (3, 0), 0.0);
    EXPECT_EQ (clock.getOffsetToNearestPoint (3, 0), 0.0);
}

TEST (BeatClock, BeatIndexSnapsToANearBeatAndNeverReaches32)
{
    struct Case { double beats; int index; };
    for (const auto& c : { Case { 3.995, 4 }, Case { 3.98, 3 }, Case { 0.0, 0 }, Case { 31.5, 31 },
                           Case { 31.995, 0 }, Case { 31.9999999, 0 }, Case { 32.0, 0 } })
    {
        Clock clock;
        clock.setPositionBeats (c.beats);
        EXPECT_EQ (clock.getBeatIndex(), c.index) << c.beats;
    }
}

TEST (BeatClock, QuantizeDurations)
{
    Clock clock;
    EXPECT_EQ (clock.getQuantizeDurationMs (9), 500.0);
    EXPECT_EQ (clock.getQuantizeDurationMs (5), 2000.0);
    clock.setBpm (1000);
    EXPECT_EQ (clock.getQuantizeDurationMs (3), 0.0);
    clock.setBpm (0);
    EXPECT_EQ (clock.getQuantizeDurationMs (3), 0.0);
}

TEST (BeatClock, TempoZeroAndMissingRateNeverTurnThePositionIntoNaN)
{
    Clock clock;
    clock.start (700);
    clock.advance (512);   // no sample rate yet
    EXPECT_EQ (clock.getPositionUnits(), 700.0);

    clock.setSampleRate (48000);
    clock.setBpm (0);
    for (int i = 0; i < 10; ++i)
        clock.advance (256);
    EXPECT_EQ (clock.getPositionUnits(), 700.0);
    EXPECT_EQ (clock.getLastDeltaMs(), 0.0);
    for (int index = 0; index < 10; ++index)
        EXPECT_TRUE (std::isfinite (clock.getProgress (index))) << index;
    EXPECT_EQ (clock.getBeatIndex(), 0);
    EXPECT_EQ (clock.getBeatInSpan(), 0.0);

    clock.setBpm (std::nan (""));
    EXPECT_EQ (clock.getBpm(), 0.0);
    clock.setPositionMs (std::nan (""));
    clock.setSampleRate (std::nan (""));
    clock.advance (256);
    EXPECT_TRUE (std::isfinite (clock.getPositionUnits()));
}

TEST (BeatClock, ProgressHoldsAtAThousandBpmAndAbove)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.setBpm (1200);
    clock.start (1000);   // 2 beats into the span
    EXPECT_NEAR (clock.getProgress (5), 0.5, 1e-12);
    EXPECT_NEAR (clock.getProgress (8), 1000.0 / 16000.0, 1e-12);
    EXPECT_EQ (clock.getProgress (9), 0.0);
}

TEST (BeatClock, ProgressAfterResetWhileStoppedIsZero)
{
    Clock clock;
    clock.start (1000);
    EXPECT_NEAR (clock.getProgress (5), 0.5, 1e-12);
    clock.stop();
    clock.reset();
    EXPECT_EQ (clock.getProgress (5), 0.0);
}

TEST (BeatClock, TempoChangeKeepsThePhaseAndStaysADouble)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start (250);
    clock.consumeJump();
    clock.setBpm (90);
    EXPECT_EQ (clock.getPositionUnits(), 250.0);
    EXPECT_NEAR (clock.getTimeToNextPoint (3, 0), 250.0 / 0.75, 1e-9);
    EXPECT_FALSE (clock.consumeJump());

    clock.setBpm (119.99, true);
    EXPECT_EQ (clock.getBpm(), 119.99);
    EXPECT_EQ (clock.getBpm (true), 90.0);
}

TEST (BeatClock, AdvanceWrapsTheSpanWithAPositiveDelta)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start (15990);
    clock.advance (960);   // 20 ms at 120 BPM
    EXPECT_NEAR (clock.getPositionUnits(), 10.0, 1e-9);
    EXPECT_NEAR (clock.getLastDeltaMs(), 20.0, 1e-9);
    EXPECT_EQ (clock.getSampleCount(), 960);
    EXPECT_NEAR (clock.getTotalElapsed(), 20.0, 1e-9);
}

TEST (BeatClock, ExternalPositionsGiveNoDeltaAcrossTheFirstJump)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start();
    clock.setPositionMs (100);
    EXPECT_FALSE (clock.isInternallyDriven());
    EXPECT_EQ (clock.getLastDeltaMs(), 0.0);
    clock.setPositionMs (150);
    EXPECT_EQ (clock.getLastDeltaMs(), 50.0);
    clock.reset();
    EXPECT_TRUE (clock.isInternallyDriven());
}

struct RecordingListener : clocks::BeatClockListener
{
    int running = 0, tempo = 0, position = 0;
    bool offMessageThread = false;
    void note() { offMessageThread |= ! juce::MessageManager::getInstance()->isThisTheMessageThread(); }
    void beatClockRunningStateChanged (clocks::BeatClock*) override { ++running; note(); }
    void beatClockTempoChanged (clocks::BeatClock*) override { ++tempo; note(); }
    void beatClockPositionChanged (clocks::BeatClock*) override { ++position; note(); }
};

TEST (BeatClock, ChangesMadeOnTheAudioThreadReachListenersOnTheMessageThreadOnce)
{
    Clock clock;
    clock.setSampleRate (48000);
    RecordingListener listener;
    clock.addListener (&listener);

    std::thread audio ([&] {
        clock.start();
        clock.start();
        for (int i = 0; i < 20; ++i)
            clock.advance (256);
        clock.setBpm (130);
    });
    audio.join();

    clock.notifyRunningStateIfChanged();
    clock.notifyTempoIfChanged();
    clock.notifyPositionIfChanged();
    clock.notifyRunningStateIfChanged();
    clock.notifyPositionIfChanged();

    EXPECT_EQ (listener.running, 1);
    EXPECT_EQ (listener.tempo, 1);
    EXPECT_EQ (listener.position, 1);
    EXPECT_FALSE (listener.offMessageThread);
    clock.removeListener (&listener);
}

TEST (BeatClock, SecondStartOnlyMovesThePosition)
{
    Clock clock;
    clock.start();
    clock.notifyRunningStateIfChanged();
    RecordingListener listener;
    clock.addListener (&listener);
    clock.start (300);
    clock.notifyRunningStateIfChanged();
    EXPECT_EQ (listener.running, 0);
    EXPECT_EQ (clock.getPositionUnits(), 300.0);
    EXPECT_TRUE (clock.consumeJump());
    EXPECT_FALSE (clock.consumeJump());
    clock.removeListener (&listener);
}

} // namespace

namespace
{

TEST (BeatClock, AnEmptyBlockLeavesNoDelta)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start (0);
    clock.advance (960);
    ASSERT_NEAR (clock.getLastDeltaMs(), 20.0, 1e-9);
    clock.advance (0);
    EXPECT_EQ (clock.getLastDeltaMs(), 0.0);
}

TEST (BeatClock, TempoChangesFromTheMessageThreadNeverMoveThePositionBack)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start (0);
    std::atomic<bool> changing { true };
    int backwardJumps = 0;

    // The audio thread as the session runs it: small blocks, the position read after each one.
    std::thread audio ([&] {
        auto last = clock.getPositionUnits();
        while (changing.load())
        {
            clock.advance (64);
            const auto now = clock.getPositionUnits();
            // Forward moves are a block long; one that goes back shows as nearly the whole span.
            const auto forward = std::fmod (now - last + Clock::spanUnits, Clock::spanUnits);
            backwardJumps += forward > Clock::spanUnits / 2 ? 1 : 0;
            last = now;
        }
    });

    for (int i = 0; i < 4000000; ++i)
        clock.setBpm (i % 2 == 0 ? 100.0 : 140.0);
    changing = false;
    audio.join();

    EXPECT_EQ (backwardJumps, 0);
    EXPECT_EQ (clock.getBpm(), 140.0);
}

TEST (BeatClock, ATempoBackFromZeroKeepsThePosition)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start (700);
    clock.consumeJump();
    clock.setBpm (0);
    clock.advance (256);
    clock.setBpm (120);
    EXPECT_EQ (clock.getPositionUnits(), 700.0);
    EXPECT_FALSE (clock.consumeJump());
}

/** A running clock at 48 kHz and 120 BPM (a unit a millisecond), advanced in blocks of 128 frames. */
struct AskedTempo
{
    static constexpr int block = 128;
    static constexpr double blockMs = block * 1000.0 / 48000.0;
    Clock clock;

    explicit AskedTempo (double startUnits)
    {
        clock.setSampleRate (48000);
        clock.setBpm (120);
        clock.start (startUnits);
    }

    /** Advances until the tempo changes, at most a span; returns the position before that block. */
    double advanceUntilTheTempoChanges()
    {
        const auto before = clock.getBpm();
        for (int i = 0; i < (int) (Clock::spanUnits / blockMs); ++i)
        {
            const auto from = clock.getPositionUnits();
            clock.advance (block);
            if (clock.getBpm() != before)
                return from;
        }
        ADD_FAILURE() << "the tempo never changed";
        return 0.0;
    }
};

// The asked tempo applies on the first beat at least the notice (150 ms) ahead of where the clock
// stood when the audio thread took it, spans wrapped; the block the beat falls in runs at the old
// tempo up to it and at the new one after it, so the beat stays where it was.
TEST (BeatClock, ATempoAskedFromTheNextBeatChangesOnTheFirstBeatANoticeAhead)
{
    struct Case { double startUnits, beatUnits; };
    for (const auto& c : { Case { 50, 500 }, Case { 350, 500 }, Case { 400, 1000 }, Case { 15900, 500 } })
    {
        AskedTempo t (c.startUnits);
        t.clock.setBpmFromNextBeat (90);
        EXPECT_EQ (t.clock.getBpm(), 120.0) << c.startUnits;
        EXPECT_EQ (t.clock.getBpmAsked(), 90.0);

        const auto from = t.advanceUntilTheTempoChanges();
        const auto toBeat = std::fmod (c.beatUnits - from + Clock::spanUnits, Clock::spanUnits);
        ASSERT_LT (toBeat, AskedTempo::blockMs) << c.startUnits << ": the change came on another beat";
        EXPECT_NEAR (t.clock.getPositionUnits(), std::fmod (from + toBeat + (AskedTempo::blockMs - toBeat) * 0.75, Clock::spanUnits), 1e-9)
            << c.startUnits;
        EXPECT_EQ (t.clock.getBpmAsked(), 90.0);
    }
}

// The beats counted since the start go on from where they stood through a change of tempo, by the
// beats the position moves, whether the tempo comes from the next beat or at once, slower or faster.
TEST (BeatClock, TheBeatsElapsedCountOnThroughATempoChange)
{
    for (const bool fromTheNextBeat : { true, false })
    {
        for (const double bpm : { 99.97, 140.0 })
        {
            SCOPED_TRACE (std::to_string (bpm) + (fromTheNextBeat ? " BPM from the next beat" : " BPM at once"));
            AskedTempo t (0);
            for (int i = 0; i < 2437; ++i)   // 13 beats at 120 BPM
                t.clock.advance (AskedTempo::block);
            fromTheNextBeat ? t.clock.setBpmFromNextBeat (bpm) : t.clock.setBpm (bpm);
            for (int i = 0; i < 2000; ++i)
            {
                const auto before = t.clock.getBeatsElapsed(), from = t.clock.getPositionUnits();
                t.clock.advance (AskedTempo::block);
                const auto moved = std::fmod (t.clock.getPositionUnits() - from + Clock::spanUnits, Clock::spanUnits);
                ASSERT_NEAR (t.clock.getBeatsElapsed() - before, moved / Clock::unitsPerBeat, 1e-9) << "block " << i;
            }
        }
    }
}

// Until its beat the asked tempo is announced: the mean tempo over a stretch of time ahead weighs
// the old tempo before the beat and the new one after it.
TEST (BeatClock, AnAnnouncedTempoIsTheMeanTempoAheadOnlyPastItsBeat)
{
    AskedTempo t (50);
    EXPECT_EQ (t.clock.getMeanBpmAhead (0, 1000), 120.0) << "nothing asked";
    t.clock.setBpmFromNextBeat (90);
    t.clock.advance (AskedTempo::block);
    const auto toBeatMs = 500.0 - t.clock.getPositionUnits();

    struct Case { double fromMs, lengthMs, bpm; };
    for (const auto& c : { Case { 0, toBeatMs - 1, 120 }, Case { toBeatMs - 10, 20, 105 }, Case { toBeatMs, 5, 90 },
                           Case { toBeatMs + 1, 0, 90 }, Case { toBeatMs - 1, 0, 120 }, Case { std::nan (""), 5, 120 } })
        EXPECT_NEAR (t.clock.getMeanBpmAhead (c.fromMs, c.lengthMs), c.bpm, 1e-9) << c.fromMs << " + " << c.lengthMs;

    t.advanceUntilTheTempoChanges();
    EXPECT_EQ (t.clock.getMeanBpmAhead (0, 1000), 90.0);
}

// Where no beat will come, or none the clock itself reaches, the tempo applies at once as setBpm's
// does: a stopped clock, one standing still at tempo 0, one positioned from outside each block, and
// a tempo that is none (NaN stands the music still, as in setBpm). A clock stopped after the tempo
// was announced takes it at its next block.
TEST (BeatClock, ATempoAskedFromTheNextBeatIsTakenAtOnceWhereNoBeatWillCome)
{
    struct Case { const char* name; double asked, expected; std::function<void (Clock&)> before; };
    for (const auto& c : { Case { "stopped", 90, 90, [] (Clock& clock) { clock.stop(); } },
                           Case { "standing still", 90, 90, [] (Clock& clock) { clock.setBpm (0); } },
                           Case { "positioned from outside", 90, 90, [] (Clock& clock) { clock.setPositionMs (300); } },
                           Case { "not a tempo", std::nan (""), 0, [] (Clock&) {} } })
    {
        AskedTempo t (50);
        c.before (t.clock);
        t.clock.setBpmFromNextBeat (c.asked);
        EXPECT_EQ (t.clock.getBpm(), c.expected) << c.name;
    }

    AskedTempo t (50);
    t.clock.setBpmFromNextBeat (90);
    t.clock.advance (AskedTempo::block);
    t.clock.stop();
    t.clock.advance (AskedTempo::block);
    EXPECT_EQ (t.clock.getBpm(), 90.0) << "stopped before its beat";
}

// A second request before the beat: one whose beat is still beyond the notice is replaced, so the
// newer tempo applies on that beat; one within the notice (sound for it may be on its way) applies
// first, and the newer tempo on the first beat a notice beyond. A tempo set at once drops what was
// asked, and a position jumping past the beat makes the change overdue: it applies at the next block.
TEST (BeatClock, ASecondTempoAskedBeforeTheBeat)
{
    {
        AskedTempo t (50);
        t.clock.setBpmFromNextBeat (90);
        t.clock.advance (AskedTempo::block);
        t.clock.setBpmFromNextBeat (100);
        const auto from = t.advanceUntilTheTempoChanges();
        EXPECT_EQ (t.clock.getBpm(), 100.0);
        EXPECT_LT (500.0 - from, AskedTempo::blockMs) << "on the first beat";
    }
    {
        AskedTempo t (300);
        t.clock.setBpmFromNextBeat (90);
        for (int i = 0; i < 20; ++i)
            t.clock.advance (AskedTempo::block);
        ASSERT_LT (500.0 - t.clock.getPositionUnits(), Clock::tempoNoticeMs);
        t.clock.setBpmFromNextBeat (100);
        EXPECT_EQ (t.clock.getBpmAsked(), 100.0);
        t.advanceUntilTheTempoChanges();
        EXPECT_EQ (t.clock.getBpm(), 90.0) << "the announced tempo first";
        const auto from = t.advanceUntilTheTempoChanges();
        EXPECT_EQ (t.clock.getBpm(), 100.0);
        EXPECT_LT (1000.0 - from, AskedTempo::blockMs * 0.75) << "on the next beat";
    }
    {
        AskedTempo t (50);
        t.clock.setBpmFromNextBeat (90);
        t.clock.advance (AskedTempo::block);
        t.clock.setBpm (130);
        for (int i = 0; i < 400; ++i)
            t.clock.advance (AskedTempo::block);
        EXPECT_EQ (t.clock.getBpm(), 130.0) << "set at once";
        EXPECT_EQ (t.clock.getBpmAsked(), 130.0);
    }
    {
        AskedTempo t (50);
        t.clock.setBpmFromNextBeat (90);
        t.clock.advance (AskedTempo::block);
        t.clock.start (2100);
        t.clock.advance (AskedTempo::block);
        EXPECT_EQ (t.clock.getBpm(), 90.0) << "jumped past its beat";
    }
}

// The message thread asks tempos as fast as it can while the audio thread advances the clock and the
// pads read the tempo ahead: every reading lies between the two tempos, and the position never goes back.
TEST (BeatClock, TempiAskedFromTheMessageThreadWhileTheAudioThreadAdvances)
{
    Clock clock;
    clock.setSampleRate (48000);
    clock.start (0);
    std::atomic<bool> asking { true };
    int backwardJumps = 0, outOfRange = 0;
    std::atomic<int> changes { 0 };

    std::thread audio ([&] {
        auto last = clock.getPositionUnits();
        auto lastBpm = clock.getBpm();
        while (asking.load())
        {
            clock.advance (64);
            const auto now = clock.getPositionUnits();
            backwardJumps += std::fmod (now - last + Clock::spanUnits, Clock::spanUnits) > Clock::spanUnits / 2 ? 1 : 0;
            last = now;
            const auto ahead = clock.getMeanBpmAhead (30, 3);
            outOfRange += ahead >= 100.0 && ahead <= 140.0 ? 0 : 1;
            if (clock.getBpm() != lastBpm)
                ++changes;
            lastBpm = clock.getBpm();
        }
    });

    clock.setBpm (100);
    // Until the tempo has changed on a few beats (the audio thread sleeps in no block: a beat is soon).
    for (int i = 0; i < 2000000 || changes.load() < 4; ++i)
        clock.setBpmFromNextBeat (i % 2 == 0 ? 100.0 : 140.0);
    asking = false;
    audio.join();

    EXPECT_EQ (backwardJumps, 0);
    EXPECT_EQ (outOfRange, 0);
}

} // namespace
