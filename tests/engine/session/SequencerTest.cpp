#include "engine/session/Sequencer.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace sequencer_tests
{

using marlowfen_engine::PadSequence;
using marlowfen_engine::PadSequenceEvent;
using marlowfen_engine::Sequencer;
using Guard = test_support::AllocationGuard;

struct Hit
{
    bool on;
    int pad;
    long long sample;
    bool operator== (const Hit& o) const { return on == o.on && pad == o.pad && sample == o.sample; }
};

std::ostream& operator<< (std::ostream& out, const Hit& h) { return out << (h.on ? "on " : "off ") << h.pad << " @" << h.sample; }

/** The grid pad: notes every pad event with the sample the render has reached. Its list is reserved
    up front, so that noting an event on the audio thread allocates nothing. */
struct Owner : Sequencer::SequenceOwner
{
    Owner() { hits.reserve (4096); }

    void playPadEvent (bool on, int pad) override { if (hits.size() < hits.capacity()) hits.push_back ({ on, pad, sample }); }
    void sequencePlaybackEnded() override { ++playbackEnds; }
    void sequenceRecorded (const juce::String& path) override { recorded = path; }
    void sequenceRecordingFailed() override { ++failures; }
    bool isHoldLoopPad (int pad) const override { return pad == holdLoopPad; }

    std::vector<Hit> hits;
    long long sample = 0;
    juce::String recorded;
    int playbackEnds = 0, failures = 0, holdLoopPad = -1;
};

/** Offline render at 48 kHz and 120 BPM in blocks of 48 samples: one block is one tick (a beat is
    24000 samples and 500 ticks), so an event at tick t is due at sample 48 t. */
struct Render
{
    static constexpr long long blockSize = 48, samplesPerBeat = 24000;

    Render (Sequencer& s, Owner& o) : sequencer (s), owner (o) {}

    /** One block; the pad's clip lasts loopBeats (0: no clip, progress 0). */
    void block (double loopBeats = 0.0)
    {
        owner.sample = sample;
        const double beats = (double) sample / samplesPerBeat;
        const double progress = loopBeats > 0.0 ? std::fmod (beats, loopBeats) / loopBeats : 0.0;
        sequencer.process (progress, beats);
        sample += blockSize;
    }

    void blocks (int count, double loopBeats = 0.0) { for (int i = 0; i < count; ++i) block (loopBeats); }

    Sequencer& sequencer;
    Owner& owner;
    long long sample = 0;
};

PadSequenceEvent event (int isOff, int pad, double time) { return { isOff, true, false, pad, time }; }

PadSequence sequenceOf (double beats, std::vector<PadSequenceEvent> events)
{
    PadSequence s (beats);
    s.events = std::move (events);
    return s;
}

struct SequencerFixture : testing::Test
{
    juce::File folder = test_support::createUniqueTempFolder ("sequencer");
    Owner owner;
    Sequencer sequencer { owner };
    Render render { sequencer, owner };

    ~SequencerFixture() override { folder.deleteRecursively(); }

    bool waitForRecording() { return test_support::runMessageLoopUntil ([this] { return owner.recorded.isNotEmpty() || owner.failures > 0; }); }
};

TEST_F (SequencerFixture, RecordedHitsReplayAtTheirExactSample)
{
    const auto path = folder.getChildFile ("take.mid").getFullPathName();
    ASSERT_TRUE (sequencer.startRecording (path, 4.0, false));

    // Each hit is handed in before the block it belongs to: it is stamped with that block's tick.
    struct Press { int tick, pad; bool on; };
    const std::vector<Press> presses { { 100, 3, true }, { 350, 3, false }, { 500, 12, true }, { 740, 12, false }, { 1000, 3, true } };
    std::size_t next = 0;
    for (int tick = 0; tick <= 2002; ++tick)
    {
        while (next < presses.size() && presses[next].tick == tick)
        {
            sequencer.recordEvent (presses[next].pad, presses[next].on);
            ++next;
        }
        if (tick <= 2001)
        {
            EXPECT_NEAR (sequencer.getRecordProgress(), tick <= 1 ? 0.0 : (tick - 1) / 2000.0, 1e-9) << tick;
        }
        render.block();
    }

    // The recording ended on its own after 4 beats and was written with the held pad let go at its end.
    EXPECT_FALSE (sequencer.isRecording());
    ASSERT_TRUE (waitForRecording());
    EXPECT_EQ (owner.recorded, path);

    Owner player;
    Sequencer replay { player };
    ASSERT_TRUE (replay.load (juce::File (path)));
    EXPECT_DOUBLE_EQ (replay.getLengthBeats(), 4.0);
    replay.play();

    // Two turns of a 4-beat clip, under the allocation guard: the audio thread only plays.
    Render replayRender { replay, player };
    Guard::resetViolations();
    {
        Guard::ScopedRealTimeSection realTime;
        replayRender.blocks (2 * 2000, 4.0);
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();

    const long long turn = 2000 * Render::blockSize;
    std::vector<Hit> expected;
    for (int loop = 0; loop < 2; ++loop)
    {
        const long long base = loop * turn;
        if (loop == 1)
            expected.push_back ({ false, 3, base }); // held at the wrap: let go before the restart
        for (const auto& p : presses)
            expected.push_back ({ p.on, p.pad, base + p.tick * Render::blockSize });
    }
    EXPECT_EQ (player.hits, expected);
}

TEST_F (SequencerFixture, RecordingEndedEarlyIsShortenedToThePositionReached)
{
    const auto path = folder.getChildFile ("short.mid").getFullPathName();
    ASSERT_TRUE (sequencer.startRecording (path, 4.0, false));
    render.blocks (10);
    sequencer.recordEvent (7, true);
    render.blocks (300);
    sequencer.endRecording();
    render.blocks (3);
    ASSERT_TRUE (waitForRecording());

    ASSERT_TRUE (sequencer.load (juce::File (path)));
    EXPECT_DOUBLE_EQ (sequencer.getSequence()->lengthTicks, 310.0);
    ASSERT_EQ (sequencer.getSequence()->events.size(), 2u);
    EXPECT_DOUBLE_EQ (sequencer.getSequence()->events[1].timeTicks, 310.0); // the held hit released at the end
}

TEST_F (SequencerFixture, WaitingRecordingStartsOnTheBlockAfterTheGridPoint)
{
    const auto path = folder.getChildFile ("wait.mid").getFullPathName();
    ASSERT_TRUE (sequencer.startRecording (path, 1.0, true));
    render.blocks (1000);
    EXPECT_EQ (sequencer.getRecordProgress(), 0.0);
    EXPECT_TRUE (sequencer.isRecording());

    sequencer.startQuantizedRecording();
    render.blocks (1); // starts here, at tick 1000 of the clock
    sequencer.recordEvent (4, true);
    render.blocks (20);
    EXPECT_NEAR (sequencer.getRecordProgress(), 20.0 / 500.0, 1e-9);
    render.blocks (500);
    ASSERT_TRUE (waitForRecording());

    ASSERT_TRUE (sequencer.load (juce::File (path)));
    ASSERT_FALSE (sequencer.getSequence()->events.empty());
    EXPECT_DOUBLE_EQ (sequencer.getSequence()->events[0].timeTicks, 1.0);
}

TEST_F (SequencerFixture, RecordingRefusalsAndFailures)
{
    for (const double beats : { 0.0, -4.0, std::nan (""), std::numeric_limits<double>::infinity() })
        EXPECT_FALSE (sequencer.startRecording (folder.getChildFile ("x.mid").getFullPathName(), beats, false)) << beats;

    ASSERT_TRUE (sequencer.startRecording (folder.getChildFile ("no/such/folder/x.mid").getFullPathName(), 1.0, false));
    EXPECT_FALSE (sequencer.startRecording (folder.getChildFile ("y.mid").getFullPathName(), 1.0, false)) << "already recording";
    render.blocks (505);
    ASSERT_TRUE (waitForRecording());
    EXPECT_EQ (owner.failures, 1);
    EXPECT_TRUE (owner.recorded.isEmpty());
}

TEST_F (SequencerFixture, PlaybackQuantisationMovesHitsAndTheirReleases)
{
    sequencer.setSequence (sequenceOf (4.0, { event (0, 5, 740), event (1, 5, 990), event (0, 6, 1200), event (1, 6, 1300) }));
    sequencer.setPlaybackQuantize (1.0);
    sequencer.play();
    render.blocks (2000, 4.0);

    const std::vector<Hit> expected { { true, 5, 500 * 48 }, { false, 5, 750 * 48 }, { true, 6, 1000 * 48 }, { false, 6, 1100 * 48 } };
    EXPECT_EQ (owner.hits, expected);
}

TEST_F (SequencerFixture, RepeatedAndGroupedHits)
{
    // Two hits of pad 1 at the same whole tick play once; pad 2's hit and release share a tick and form
    // a group, which a hold-loop pad skips.
    sequencer.setSequence (sequenceOf (1.0, { event (0, 1, 100), event (0, 1, 100.4), event (1, 1, 200),
                                              event (0, 2, 300.2), event (1, 2, 300.7) }));
    owner.holdLoopPad = 2;
    sequencer.play();
    render.blocks (400, 1.0);

    const std::vector<Hit> expected { { true, 1, 100 * 48 }, { false, 1, 200 * 48 } };
    EXPECT_EQ (owner.hits, expected);
}

TEST_F (SequencerFixture, OddEventsKeepTheirOrderAndStayInRange)
{
    // Events before the start, at the same time, beyond the end, of pads no grid has and without a time.
    sequencer.setSequence (sequenceOf (1.0, { event (0, 9, 300), event (0, 4, -20), event (0, 8, 300), event (1, 4, 100),
                                              event (0, 11, 900), event (0, -3, 50), event (0, 500, 60),
                                              event (0, 2, std::nan ("")), event (1, 8, 400) }));
    sequencer.play();
    render.blocks (499, 1.0);

    const std::vector<Hit> expected { { true, 4, 0 }, { false, 4, 100 * 48 }, { true, 9, 300 * 48 }, { true, 8, 300 * 48 },
                                      { false, 8, 400 * 48 } };
    EXPECT_EQ (owner.hits, expected);

    // A new sequence with fewer events while the old one plays: nothing reads past its end.
    sequencer.setSequence (sequenceOf (1.0, { event (0, 1, 10) }));
    sequencer.play();
    render.blocks (600, 1.0);
    sequencer.clearSequence();
    render.blocks (10, 1.0);
    EXPECT_FALSE (sequencer.hasSequence());
}

TEST_F (SequencerFixture, StopReleasesHeldPadsAtTheNextBlockAndTellsTheOwner)
{
    sequencer.setSequence (sequenceOf (1.0, { event (0, 3, 10), event (1, 3, 400) }));
    sequencer.play();
    render.blocks (50, 1.0);
    sequencer.stop();
    render.block (1.0);

    const std::vector<Hit> expected { { true, 3, 10 * 48 }, { false, 3, 50 * 48 } };
    EXPECT_EQ (owner.hits, expected);
    EXPECT_EQ (sequencer.getState(), Sequencer::idleState);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return owner.playbackEnds == 1; }));
}

TEST_F (SequencerFixture, PlayedAgainBeforeTheNextBlockRestartsWithTheHeldPadsLetGo)
{
    sequencer.setSequence (sequenceOf (1.0, { event (0, 3, 10), event (1, 3, 400) }));
    sequencer.play();
    render.blocks (50, 1.0);
    sequencer.stop();
    sequencer.play();
    render.blocks (20, 1.0);

    // The pattern starts over from its first event at the pad's position: the hit at tick 10 is due again at once.
    const std::vector<Hit> expected { { true, 3, 10 * 48 }, { false, 3, 50 * 48 }, { true, 3, 50 * 48 } };
    EXPECT_EQ (owner.hits, expected);
}

TEST_F (SequencerFixture, UnreadableFileLeavesNoSequence)
{
    const auto file = folder.getChildFile ("junk.mid");
    file.replaceWithText ("MThd but not really");
    sequencer.setSequence (sequenceOf (1.0, { event (0, 1, 10) }));
    EXPECT_FALSE (sequencer.load (file));
    EXPECT_FALSE (sequencer.hasSequence());
    EXPECT_EQ (sequencer.getLengthBeats(), 0.0);
}

TEST_F (SequencerFixture, LoadsAndRecordingsWhileTheAudioThreadPlays)
{
    // The audio thread plays blocks without pause while the message thread swaps sequences, records
    // hits and changes the quantisation; ThreadSanitizer watches the hand-overs.
    std::atomic<bool> done { false };
    std::atomic<long long> blocksDone { 0 };
    std::thread audio ([&]
    {
        double beats = 0.0;
        while (! done.load())
        {
            sequencer.process (std::fmod (beats, 1.0), beats);
            beats += 0.002;
            blocksDone.fetch_add (1);
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        std::vector<PadSequenceEvent> events;
        for (int i = 0; i < round % 17; ++i)
            events.push_back (event (i % 2, i % 5, i * 37.0));
        sequencer.setSequence (sequenceOf (1.0, events));
        sequencer.setPlaybackQuantize ((round % 3) * 0.25);
        sequencer.play();
        if (round % 50 == 0)
            sequencer.startRecording (folder.getChildFile ("live" + juce::String (round) + ".mid").getFullPathName(), 0.5, false);
        sequencer.recordEvent (round % 7, true);
        if (round % 5 == 0)
            sequencer.stop();
        test_support::runMessageLoopFor (1);
    }

    const auto reached = blocksDone.load();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return blocksDone.load() > reached + 1000; }));
    done.store (true);
    audio.join();
}

} // namespace sequencer_tests
