/*
 * Runs a mini FX with a fake catalogue of gain effects and compares its output, sample by sample,
 * with the dry input. Because an effect is just a factor, each fade has an exact formula. Controls
 * are set on the test's thread and take effect in a later rendered block, at once, or after a
 * countdown to the clock's next point. Results meant for the message thread arrive when a test
 * runs the message loop. The last tests check heap use and real concurrency with a separate audio
 * thread.
 */
#include "ombra/fx/MiniFx.h"

#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TestEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <thread>

namespace
{

using test_support::GainTestFx;

/** A clock whose tempo, running state and distance to the next point the test sets. Any thread. */
struct TestClock : ombra::QuantizeClock
{
    std::atomic<bool> running { true };
    std::atomic<double> bpm { 120.0 }, toNext { 300.0 };
    bool isRunning() const override { return running.load(); }
    // The points lie 500 ms apart, so with 300 ms to go the previous one is 200 ms back and this
    // returns -200.
    double getOffsetToPreviousPoint (int, double) const override { return -(500.0 - toNext.load()); }
    double getTimeToNextPoint (int, double) const override { return toNext.load(); }
    double getBpm (bool) const override { return bpm.load(); }
};

/** Lists, in this order: "Half" (x0.5), "Flip" (x-1), "Slow" (x1, wants slowHistoryMs of history) and
    "Gate" (x2, heard only while a value is non-zero); an unavailable entry is left out. */
struct TestFactory : ombra::MiniFxFactory
{
    ombra::MiniFxCatalogue catalogues[2];
    int created = 0;
    int slowHistoryMs = 1000;

    TestFactory()
    {
        // Both catalogues get the same entries, so either value of the set flag lists the same
        // effects.
        for (auto& catalogue : catalogues)
        {
            // The entries are added out of list order. The list goes by the second argument first
            // and then by the first, which gives Half (1, 0), Flip (3, 0), Slow (2, 1) and Gate
            // (3, 1).
            catalogue.addEntry (3, 0, { 1, 0, "Flip", false, false, true, 1 });
            catalogue.addEntry (1, 0, { 0, 0, "Half", false, false, true, 1 });
            catalogue.addEntry (1, 0, { 9, 0, "Hidden", false, false, false, 1 });
            catalogue.addEntry (3, 1, { 3, 0, "Gate", true, false, true, 2 });
            catalogue.addEntry (2, 1, { 2, 0, "Slow", false, false, true, 1 });
        }
    }

    std::unique_ptr<fx::MacroFx> createEffect (int category) override
    {
        ++created;
        // The history length is read at creation, so a test must change slowHistoryMs before it
        // selects the slow effect. The other categories want 10 ms.
        return std::make_unique<GainTestFx> (1.0f, category == 2 ? slowHistoryMs : 10);
    }
    void configureEffect (fx::MacroFx& effect, int kind, int) override
    {
        // The kind indexes this table directly and must be 0 to 3. Hidden has kind 9 and relies on
        // being unavailable.
        constexpr float factors[] = { 0.5f, -1.0f, 1.0f, 2.0f };
        // The cast holds because createEffect makes nothing but GainTestFx.
        static_cast<GainTestFx&> (effect).factor = factors[kind];
    }
    const ombra::MiniFxCatalogue& getCatalogue (bool set) const override { return catalogues[set ? 1 : 0]; }
};

// Tests pass these as list indexes, so their order must match the order in which the factory's
// effects are listed.
enum Effect { half, flip, slow, gate };

/** A mini FX over the test factory, fed a generated stereo sine in blocks on the test's thread. */
struct MiniFxFixture : testing::Test
{
    static constexpr int block = 64;
    static constexpr double rate = 48000.0;
    // Factory and clock are declared before the mini FX that points to them, so they are destroyed
    // after it.
    TestFactory factory;
    TestClock clock;
    ombra::MiniFx mini { &factory, true };
    juce::AudioBuffer<float> buffer { 2, block };
    audio::ProcessBuffer<float> view;
    int position = 0;

    MiniFxFixture()
    {
        mini.setBeatClock (&clock);
        mini.prepare ({ rate, block });
    }

    // Runs before the members are destroyed, so the release still finds the factory and the clock
    // alive.
    ~MiniFxFixture() override { mini.release(); }

    static float input (int i) { return 0.8f * std::sin (0.03f * (float) i); }

    /** One block; returns its dry input. In real time, only the mini FX's work is checked for
        heap use. */
    std::vector<float> render (bool realTime = false)
    {
        std::vector<float> dry (block);
        for (int i = 0; i < block; ++i)
        {
            // The position runs on from block to block, so the sine has no jump at block borders.
            // The dry samples are kept apart because processing overwrites the buffer in place.
            dry[(size_t) i] = input (position++);
            buffer.setSample (0, i, dry[(size_t) i]);
            buffer.setSample (1, i, dry[(size_t) i]);
        }
        // Opened after the dry vector has been allocated, so that allocation is not counted. The
        // section lasts until the function returns and so covers the tempo update too.
        std::optional<test_support::AllocationGuard::ScopedRealTimeSection> section;
        if (realTime)
            section.emplace();
        view.view (buffer);
        mini.process (view);
        // As the engine runs it: at the block's end, once the clock has passed the block.
        mini.updateTempo();
        return dry;
    }

    // Fetch this again after a switch: it refers to whichever effect is current at the time of the
    // call.
    GainTestFx& current() { return static_cast<GainTestFx&> (*mini.getCurrentEffect()); }

    /** Checks every output sample against the expected function of the dry sample and k / n. */
    template <typename Expected>
    void expectBlock (const std::vector<float>& dry, Expected expected)
    {
        for (int k = 0; k < block; ++k)
        {
            // In a block of 64, r climbs from 0 at the first sample to 63/64 at the last and f
            // falls from 1 to 1/64. A fade therefore begins exactly on the old signal and reaches
            // the new one at the start of the next block. A failed assert leaves this helper, not
            // the calling test.
            const auto r = (float) k / block, f = 1.0f - r;
            ASSERT_NEAR (buffer.getSample (0, k), expected (dry[(size_t) k], r, f), 1e-6f) << "sample " << k;
        }
    }
};

TEST (MiniFxIndex, ValuesAndIndexesRoundTripAndTheTopValueStaysInTheList)
{
    for (int n : { 1, 4, 15, 30 })
    {
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (ombra::MiniFx::indexFromValue (ombra::MiniFx::valueFromIndex (i, n), n), i) << i << " of " << n;
        // The plain product 1.0 * n would be one past the end.
        EXPECT_EQ (ombra::MiniFx::indexFromValue (1.0, n), n - 1);
    }
    struct Case
    {
        double value;
        int n, index;
    };
    // The index is value times n, rounded with halves going up, then limited to the list. 0.125 *
    // 4 = 0.5 gives 1 and 0.375 * 4 = 1.5 gives 2, while 7.0 is held at 3 and -2.0 at 0. NaN,
    // infinity and an empty list give 0.
    const Case cases[] = { { 0.5, 4, 2 }, { 0.125, 4, 1 }, { 0.375, 4, 2 }, { -2.0, 4, 0 }, { 7.0, 4, 3 },
                           { std::nan (""), 4, 0 }, { INFINITY, 4, 0 }, { 0.5, 0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (ombra::MiniFx::indexFromValue (c.value, c.n), c.index) << c.value << " of " << c.n;
    EXPECT_EQ (ombra::MiniFx::valueFromIndex (3, 0), 0.0);
}

TEST_F (MiniFxFixture, ListsTheAvailableEffectsInCatalogueOrder)
{
    std::vector<ombra::MiniFx::EffectName> list;
    mini.getEffectList (list);
    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list[0].name, "Half");
    EXPECT_EQ (list[1].name, "Flip");
    EXPECT_EQ (list[2].name, "Slow");
    EXPECT_EQ (list[3].name, "Gate");
    EXPECT_EQ (mini.getSelectedIndex(), 0);
    // Positions that hold no entry return one with an empty name.
    EXPECT_EQ (factory.catalogues[0].getEntry (7, 0, 0).name, "");
    EXPECT_EQ (factory.catalogues[0].getEntry (1, 0, 5).name, "");

    mini.selectEffectByName ("Gate");
    EXPECT_EQ (mini.getSelectedIndex(), gate);
    // An unavailable effect and a name in the wrong case match nothing, so the selection stays on
    // Gate.
    mini.selectEffectByName ("Hidden");
    mini.selectEffectByName ("gate");
    EXPECT_EQ (mini.getSelectedIndex(), gate);
    // The "Fx" tweak at 1.0 selects the last effect, not one past it.
    fx::MultiTweak<1> top;
    top.setValue (1.0, 0);
    mini.setTweak (ombra::MiniFx::fxTweak, top);
    EXPECT_EQ (mini.getSelectedIndex(), gate);
}

TEST_F (MiniFxFixture, SwitchingOnAndOffFadesOverOneBlockSampleBySample)
{
    render();
    mini.setPower (true, true);
    auto dry = render();
    // Dry falls while the halved signal rises: at sample 32 this is 0.5x + 0.25x = 0.75x.
    expectBlock (dry, [] (float x, float r, float f) { return x * f + 0.5f * x * r; });
    dry = render();
    expectBlock (dry, [] (float x, float, float) { return 0.5f * x; });

    mini.setPower (false, true);
    dry = render();
    expectBlock (dry, [] (float x, float r, float f) { return x * r + 0.5f * x * f; });
    dry = render();
    expectBlock (dry, [] (float x, float, float) { return x; });
}

/** Keeps the statuses the mini FX sends. Message thread. */
struct StatusRecorder : juce::MessageListener
{
    std::vector<double> statuses;
    void handleMessage (const juce::Message& message) override
    {
        // Other kinds of message are dropped, so the list holds statuses and nothing else.
        if (const auto* status = dynamic_cast<const ombra::MiniFx::Message*> (&message); status != nullptr && status->kind == ombra::MiniFx::statusMessage)
            statuses.push_back (status->value);
    }
};

TEST_F (MiniFxFixture, PowerWaitsForTheNextQuantisePointAndAskingBackCancels)
{
    StatusRecorder status;
    mini.setStatusListener (&status);
    mini.setQuantize (3);
    mini.setPower (true, false);
    EXPECT_FALSE (mini.getPower());
    auto dry = render();
    expectBlock (dry, [] (float x, float, float) { return x; });
    // The status arrives as a posted message, so the loop must run. A value of 1 means that
    // something waits, and 0 that nothing does.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! status.statuses.empty() && status.statuses.back() == 1.0; }))
        << "a power change waits";

    // Asked back before the point: nothing waits and nothing changes.
    mini.setPower (false, false);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return status.statuses.back() == 0.0; }));
    // 300 ms are 225 blocks of 64 at 48000 Hz, and two more carry the run past the point where the
    // cancelled change would have fired.
    for (int i = 0; i < 300 * (int) rate / 1000 / block + 2; ++i)
        render();
    EXPECT_FALSE (mini.getPower());

    // Asked again: it fires once the countdown to the point ran out.
    clock.toNext = 100.0;
    mini.setPower (true, false);
    render();
    EXPECT_FALSE (mini.getPower());
    // 100 ms are 4800 samples, or 75 blocks. The loop stops early once the power is on.
    const int blocksToPoint = (int) std::ceil (100.0 * rate / 1000.0 / block);
    for (int i = 0; i < blocksToPoint && ! mini.getPower(); ++i)
        render();
    EXPECT_TRUE (mini.getPower());
    // The recorder is local and dies before the fixture's mini FX, so it is detached first.
    // Running the loop then clears out messages that were already posted.
    mini.setStatusListener (nullptr);
    test_support::runPostedMessages();
}

TEST_F (MiniFxFixture, PowerActsAtTheNextBlockWithoutQuantiseOrBeforePrepare)
{
    mini.setQuantize (ombra::QuantizedAction::none);
    mini.setPower (true, false);
    EXPECT_TRUE (mini.getPower());

    // This one is never prepared, so no block will come to carry out the change. The power has to
    // read as on straight after the call, in spite of the clock.
    ombra::MiniFx unprepared (&factory, false);
    unprepared.setBeatClock (&clock);
    unprepared.setPower (true, false);
    EXPECT_TRUE (unprepared.getPower());
}

TEST_F (MiniFxFixture, ChoosingAnotherEffectWhileOnFadesFromOldToNew)
{
    mini.setPower (true, true);
    // The first block holds the fade-in and the second plays Half steadily, so the switch starts
    // from a settled state.
    render();
    render();
    auto* next = mini.selectEffect (flip);
    ASSERT_NE (next, nullptr);
    EXPECT_NE (mini.getCurrentEffect(), next) << "the switch waits for the audio thread";
    EXPECT_EQ (mini.selectEffect (half), nullptr) << "a choice during the switch is queued";
    auto dry = render();
    // Two fades are chained in one block. The old effect first fades to dry, giving x * r + 0.5x *
    // f, and the new effect then fades in over that result. At sample 32 this is 0.75x * 0.5 -
    // 0.5x = -0.125x. No message loop runs in this test, and the queued choice of Half has not
    // acted by the next block either.
    expectBlock (dry, [] (float x, float r, float f) { return (x * r + 0.5f * x * f) * f - x * r; });
    EXPECT_EQ (current().factor.load(), -1.0f);
    dry = render();
    expectBlock (dry, [] (float x, float, float) { return -x; });
}

TEST_F (MiniFxFixture, ChoosingAnotherEffectWhileOffSwapsSilently)
{
    render();
    mini.selectEffect (flip);
    for (int i = 0; i < 2; ++i)
    {
        const auto dry = render();
        // With the power off the output stays dry throughout, although the current effect changes
        // underneath.
        expectBlock (dry, [] (float x, float, float) { return x; });
    }
    EXPECT_EQ (current().factor.load(), -1.0f);
}

TEST_F (MiniFxFixture, AValueGatedEffectFadesInAndOutWithItsValue)
{
    mini.selectEffect (gate);
    render();
    mini.setPower (true, true);
    render();
    auto dry = render();
    expectBlock (dry, [] (float x, float, float) { return x * 2.0f; });

    mini.setSecondaryValue (0.4);
    dry = render();
    expectBlock (dry, [] (float x, float r, float f) { return x * f + 2.0f * x * r; });
    mini.setSecondaryValue (0.0);
    dry = render();
    // The fade to dry is applied twice, so the effect's extra gain falls with the square of f and
    // the sum equals x * (1 + f * f). At sample 32 that is 1.25x.
    expectBlock (dry, [] (float x, float r, float f) { return (x * r + 2.0f * x * f) * f + x * r; });
}

TEST_F (MiniFxFixture, AValueSetDuringASwitchReachesTheNewEffectAfterIt)
{
    mini.setPower (true, true);
    render();
    mini.setPrimaryValue (0.3);
    EXPECT_EQ (current().getAmount (0), 0.3);

    mini.selectEffect (flip);
    mini.setPrimaryValue (0.6);   // queued behind the switch
    // While the switch is under way neither the queued 0.6 nor the old effect's 0.3 is reported.
    EXPECT_EQ (mini.getValue (0), 0.0);
    // The switch is finished by processing a block, so this must come before the wait. The message
    // loop then delivers the queued value to the new effect.
    render();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return mini.getValue (0) == 0.6; }, 60000));
    EXPECT_EQ (current().factor.load(), -1.0f);
    EXPECT_EQ (current().getAmount (0), 0.6);
}

TEST_F (MiniFxFixture, BeatLengthWaitsForThePointWhileOnAndTheTempoReachesTheEffect)
{
    clock.bpm = 100.0;
    mini.setPower (true, true);
    render();
    // A beat at 100 bpm lasts 60000 / 100 = 600 ms.
    EXPECT_EQ (current().getInnerFx().getBeatTime (true), 600.0);
    EXPECT_EQ (current().getInnerFx().getBeatTime (false), 600.0);

    clock.toNext = 50.0;
    mini.setBeatLength (2.0, false, false);
    // The getter already reports the requested length, while the effect has not been told
    // anything: its recorder still shows -1.
    EXPECT_EQ (mini.getBeatLength(), 2.0);
    EXPECT_EQ (current().getRecorder().beatLength.load(), -1.0);
    // 50 ms are 2400 samples, or 37.5 blocks, so 40 blocks are enough to reach the point.
    for (int i = 0; i < 40 && current().getRecorder().beatLength.load() != 2.0; ++i)
        render();
    EXPECT_EQ (current().getRecorder().beatLength.load(), 2.0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return mini.getBeatLength() == 2.0; }));
}

TEST_F (MiniFxFixture, AnEffectOnPastAudioStartsWithThePastItWants)
{
    mini.prepare ({ 44100.0, block });
    mini.selectEffect (slow);
    for (int i = 0; i < 44100 / block; ++i)   // one second, more than the effect wants
        render();
    const auto before = current().framesProcessed.load();
    mini.setPower (true, true);
    render();
    // Primed with 1 s rounded up to whole blocks, then the block itself.
    const auto wanted = 44100 - 44100 % block + block;
    EXPECT_EQ (current().framesProcessed.load() - before, wanted);
}

TEST_F (MiniFxFixture, AnEffectWantingMoreThanTheHistoryStartsWithAllOfIt)
{
    // The history holds 12.8 s at any rate: 564 480 frames at 44 100 Hz, a whole number of blocks.
    factory.slowHistoryMs = 20000;
    mini.prepare ({ 44100.0, block });
    mini.selectEffect (slow);
    // This makes 9646 blocks, or 617344 frames. That exceeds the 564480 the history holds, so it
    // is full before the power comes on.
    for (int i = 0; i < 14 * 44100 / block; ++i)
        render();
    // Taken before the power comes on, so the difference counts just the frames that the starting
    // block pushes through the effect.
    const auto before = current().framesProcessed.load();
    mini.setPower (true, true);
    render();
    EXPECT_EQ (current().framesProcessed.load() - before, 564480);
}

TEST_F (MiniFxFixture, SwitchesAndFadesNeverTouchTheHeap)
{
    // The selection and the first hundred blocks run outside the real-time section, so their
    // allocations are not counted.
    mini.selectEffect (slow);
    for (int i = 0; i < 100; ++i)
        render();
    test_support::AllocationGuard::resetViolations();
    const auto renderRealTime = [this] { render (true); };
    mini.setPower (true, true);
    renderRealTime();
    // Selecting happens on the controlling side, where allocating is allowed; the guard covers the
    // processing that carries out the switch.
    mini.selectEffect (gate);
    renderRealTime();
    mini.setPrimaryValue (0.5);
    renderRealTime();
    mini.setPower (false, false);
    for (int i = 0; i < 20; ++i)
        renderRealTime();
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST_F (MiniFxFixture, ControlsRaceTheAudioThreadSafely)
{
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        // The thread has a buffer and view of its own, because the fixture's belong to the test's
        // thread.
        juce::AudioBuffer<float> audioBuffer (2, block);
        audio::ProcessBuffer<float> audioView;
        while (! stop.load())
        {
            audioBuffer.clear();
            mini.updateTempo();
            audioView.view (audioBuffer);
            mini.process (audioView);
            std::this_thread::yield();
        }
    });
    // Without quantising, no power change has to wait for a point of the clock.
    mini.setQuantize (ombra::QuantizedAction::none);
    for (int i = 0; i < 60; ++i)
    {
        // The different periods mix on and off, immediate and deferred, and all four effects. The
        // last round, i = 59, leaves the value 4 / 5 = 0.8 that is awaited below.
        mini.setPower (i % 3 != 0, i % 2 == 0);
        mini.selectEffect (i % 4);
        mini.setPrimaryValue ((i % 5) / 5.0);
        mini.setBeatLength (i % 2 == 0 ? 1.0 : 0.5, true, false);
        clock.bpm = 90.0 + i;
        test_support::runMessageLoopFor (2);
    }
    // The last switch completes on the audio thread; the queued value follows it.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return mini.getValue (0) == (59 % 5) / 5.0; }, 60000));
    // The thread must keep running until the wait above is over, since it is what completes the
    // switch. That check is an EXPECT, so a failure still gets to the join; destroying a joinable
    // thread would end the program.
    stop = true;
    audio.join();
}

} // namespace
