/*
 * Checks how an effect's time parameters follow the tempo, how bypass and polling behave, and how
 * values become text. A small effect over a recording wrapper and a counting unit stands in for a
 * real one: tempo and tweak changes go into the effect, which turns them into setParameter calls
 * that the wrapper logs for the test to compare. Audio goes through the counting unit, whose
 * output and sample count tell whether it ran. The poller test relies on the message loop being
 * run between blocks to deliver its notifications.
 */
#include "fx/fx/DecibelRange.h"
#include "fx/fx/EnumerableTweakCombinator.h"
#include "fx/fx/UnitFx.h"
#include "fx/fx/ValueText.h"
#include "tests/support/MessageLoop.h"

#include "tests/fx/TweakValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{

using fx_test::valueOf;

/** Remembers what the time tweaks wrote: parameter, value, normalised. */
class RecordingWrapper : public fx::ParametersWrapper
{
public:
    struct Write
    {
        int index;
        double value;
        bool normalised;
    };

    // Each entry holds a name, whether it is a time, and the default position. Just the entries
    // marked true get tempo tweaks, and getTimeRange answers for the same ones.
    std::vector<fx::ParameterInfo> getParameters() const override
    {
        return { { "Mix", false, 0.3 }, { "Rate", true, 0.5 }, { "Brake", true, 0.25 } };
    }
    // Leaves lo and hi untouched when it returns false, so a caller may use them only after true.
    bool getTimeRange (int index, double& lo, double& hi) const override
    {
        if (index == 1)
        {
            lo = 1.0;
            hi = 4000.0;
            return true;
        }
        if (index == 2)
        {
            lo = 10.0;
            hi = 6000.0;
            return true;
        }
        return false;
    }
    // Keeps each call in order and changes nothing else, so the length of the log shows when a
    // write was skipped.
    void setParameter (int index, double value, bool normalised) override { writes.push_back ({ index, value, normalised }); }

    std::vector<Write> writes;
};

/** Counts the samples it was run on; adds 1 to every sample. */
class CountingUnit : public audio::Unit
{
public:
    std::atomic<int> samples { 0 };
    void declarePins (audio::PinLayout& pins) override { pins.addInputPair ("L", "R"); }
    void prepare (const audio::PrepareSettings&) override {}
    void process (audio::ProcessBuffer<float>& buffer) override
    {
        // Counts the block's length once, not once per channel: 64 samples in stereo add 64.
        samples += buffer.getNumSamples();
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.getChannel (c)[i] += 1.0f;
    }
    void release() override {}
};

/** A unit effect with three static tweaks over the recording wrapper. */
class SyncedFx : public fx::UnitFx
{
public:
    // Without a wrapper the effect has no time parameters and so no tempo tweaks.
    explicit SyncedFx (bool withWrapper = true)
        : fx::UnitFx ("Synced", std::make_unique<CountingUnit>(), withWrapper ? std::make_unique<RecordingWrapper>() : nullptr) {}

    // Dereferences the wrapper, so it may be called only on an effect built with one. The cast
    // holds because the constructor passes no other type.
    RecordingWrapper& wrapper() const { return static_cast<RecordingWrapper&> (*getParametersWrapper()); }
    CountingUnit& unit() const { return static_cast<CountingUnit&> (getUnit()); }

protected:
    int getNumStaticTweaks() const override { return 3; }
    const fx::TweakInfo& getStaticTweakInfo (int index) const override
    {
        // Static, so the returned references stay valid after the call. The names and defaults
        // match those of the recording wrapper.
        static const fx::TweakInfo infos[] = { { "Mix", fx::TweakInfo::real, 0, 3, 0.3, 1 },
                                               { "Rate", fx::TweakInfo::real, 0, 3, 0.5, 1 },
                                               { "Brake", fx::TweakInfo::real, 0, 3, 0.25, 1 } };
        return juce::isPositiveAndBelow (index, 3) ? infos[index] : getInvalidInfo();
    }
    const fx::Tweak& getStaticTweak (int index) const override { return juce::isPositiveAndBelow (index, 3) ? values[(size_t) index] : getInvalidTweak(); }
    // Expects an index of 0 .. 2. The value is copied here and not passed to the wrapper, so the
    // log stays free of plain knob moves.
    void setStaticTweak (int index, const fx::Tweak& value) override { values[(size_t) index].copyFrom (value); }

private:
    std::array<fx::MultiTweak<1>, 3> values;
};

TEST (TimeTweaks, EachTimeParameterGetsFourTweaksAfterTheStaticOnes)
{
    SyncedFx effect;
    ASSERT_TRUE (effect.hasTimeTweaks());
    // Two of the three parameters are times. Rate's four tweaks take 3 .. 6 and Brake's 7 .. 10;
    // within a group the sync switch comes first, the division third and the continuous switch
    // fourth.
    EXPECT_EQ (effect.getNumTweaks(), 3 + 8);
    EXPECT_EQ (effect.getTweakInfo (3).name, "RateSyncOnBeat");
    EXPECT_EQ (effect.getTweakInfo (5).name, "RateBeatDivisions");
    EXPECT_EQ (effect.getTweakInfo (10).name, "BrakeSyncOnBeatContinuous");
    EXPECT_EQ (effect.getTweakInfo (7).numValues, 0) << "tweak sheets leave time tweaks out";
    EXPECT_EQ (effect.getTweakInfo (7).defaultValue, 0.25);
    // One past the last tweak gives the invalid info, whose kind is -1.
    EXPECT_EQ (effect.getTweakInfo (11).kind, -1);
    // Rate is static tweak 1, and its division sits at 3 + 2 = 5. Mix is no time and maps to
    // nothing, -1.
    EXPECT_EQ (effect.mapTweakIndex (1), 5);
    EXPECT_EQ (effect.mapTweakIndex (0), -1);

    // The time parameter's knob selects its division; the plain one is the effect's own.
    effect.setTweak (1, valueOf (0.4));
    // The value written to tweak 1 is found at the division's index 5.
    EXPECT_EQ (effect.getTweak (5).getFirstValue(), 0.4);
    effect.setTweak (0, valueOf (0.9));
    EXPECT_EQ (effect.getTweak (0).getFirstValue(), 0.9);
}

TEST (TimeTweaks, SyncedTimesFollowTheBeatAndStayInTheirRange)
{
    SyncedFx effect;
    // A reference to the wrapper's own log, so later writes show up in it without asking again.
    auto& writes = effect.wrapper().writes;
    effect.setBeatLength (2.0);
    EXPECT_EQ (effect.getBeatLength(), 2.0);

    // 500 ms × 2 beats × 1/16 (the reduced table's first division).
    effect.setTweak (3, valueOf (1.0));
    // The log was never cleared, so a size of 1 also proves that setting the beat length wrote
    // nothing while sync was off.
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (writes[0].index, 1);
    EXPECT_DOUBLE_EQ (writes[0].value, 62.5);
    // A synced time is written in milliseconds, not as a position; 62.5 already lies within Rate's
    // 1 .. 4000.
    EXPECT_FALSE (writes[0].normalised);
    EXPECT_EQ (effect.getTweakText (5, 0), "2 x 1/16");
    EXPECT_EQ (effect.getTweakText (3, 0), "On");

    // The same value again writes nothing.
    effect.setTweak (3, valueOf (1.0));
    // The division already stands at position 0, so this is no change either.
    effect.setTweak (5, valueOf (0.0));
    EXPECT_EQ (writes.size(), 1u);

    // A brake far below its 10 ms floor: the host division steps up, then the time is clamped.
    effect.setBeatTime (1.0, false);
    // One millisecond per beat, a host length of 1/16 and a division of 1/16 make about 0.004 ms,
    // far under the floor.
    effect.setBeatLength (1.0 / 16);
    // Rate is still synced and may have been written by the two calls above; clearing leaves only
    // what the brake causes.
    writes.clear();
    effect.setTweak (7, valueOf (1.0));
    ASSERT_FALSE (writes.empty());
    EXPECT_EQ (writes.back().index, 2);
    EXPECT_GE (writes.back().value, 10.0);

    // A new tempo rewrites the synced parameters and tells the listeners once.
    struct Listener : fx::TweakableListener
    {
        int changes = 0;
        void tweakableChanged (fx::Tweakable*) override { ++changes; }
    } listener;
    effect.addListener (&listener);
    writes.clear();
    effect.setBeatTime (250.0, false);
    // Rate and Brake are both synced by now, which makes two writes, yet the listener hears of one
    // change.
    EXPECT_EQ (writes.size(), 2u);
    EXPECT_EQ (listener.changes, 1);
    // The listener is declared after the effect and destroyed before it, so it must be taken off
    // while it still exists.
    effect.removeListener (&listener);

    // Switched off, the knob's value goes back normalised.
    writes.clear();
    effect.setTweak (3, valueOf (0.0));
    ASSERT_EQ (writes.size(), 1u);
    // Rate's knob was never moved in this test, so its value is the default 0.5.
    EXPECT_EQ (writes[0].value, 0.5);
    EXPECT_TRUE (writes[0].normalised);
}

TEST (TimeTweaks, HostDivisionsAreFoundInEachParametersTable)
{
    SyncedFx effect;
    // The first parameter record reads on the reduced table, where 3 beats is missing: position 0.
    effect.setBeatLength (3.0);
    // The length reads back from the table position, not from the number passed in: 3 beats became
    // position 0, which stands for 1/16.
    EXPECT_EQ (effect.getBeatLength(), 1.0 / 16);
    // Rate on the full table finds 3 beats: 500 ms × 3 × 1/32.
    effect.setTweak (4, valueOf (0.0));
    // Set again, because the earlier call looked 3 beats up in the reduced table and kept position
    // 0; only a new lookup finds it in the full one.
    effect.setBeatLength (3.0);
    effect.setTweak (3, valueOf (1.0));
    // The full table's first division is 1/32, where the reduced one starts at 1/16: 500 × 3 / 32
    // = 46.875 ms.
    EXPECT_DOUBLE_EQ (effect.wrapper().writes.back().value, 500.0 * 3 / 32);
    effect.setBeatLength (0.5);
    EXPECT_EQ (effect.getBeatLength(), 0.5);

    SyncedFx plain (false);
    EXPECT_FALSE (plain.hasTimeTweaks());
    plain.setBeatLength (2.0);
    // With no time parameter there is no place to keep a beat length, and -1 says so.
    EXPECT_EQ (plain.getBeatLength(), -1.0);
}

TEST (UnitFx, BypassedKeepsTheDrySignalWhileTheUnitRunsOn)
{
    fx::Fx::allocateSharedScratch ({ 48000.0, 64 });
    SyncedFx effect;
    EXPECT_TRUE (effect.isBypassed());
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    effect.process (view);
    EXPECT_EQ (buffer.getSample (1, 63), 0.0f);
    // The unit has run over the whole block although its output was thrown away, so its state
    // keeps moving during bypass.
    EXPECT_EQ (effect.unit().samples.load(), 64);
    effect.setBypassed (false);
    effect.process (view);
    // The buffer was still 0 after the bypassed block, so exactly one pass of the unit's + 1
    // arrives.
    EXPECT_EQ (buffer.getSample (1, 63), 1.0f);
    // A count of 1 means the caller holds the only reference and the effect keeps none.
    EXPECT_EQ (effect.createCombinator (0)->getReferenceCount(), 1);
    fx::Fx::freeSharedScratch();
}

TEST (AsyncTweakPoller, FiresOnTheBlocksThatPassEachPeriodAndNotifiesOnTheMessageThread)
{
    SyncedFx owner;
    fx::AsyncTweakPoller poller (owner);
    poller.addPolledTweak (0, 100.0);
    juce::AudioBuffer<float> buffer (1, 512);
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    poller.process (view);
    EXPECT_FALSE (poller.isUpdatePending()) << "not prepared: no time passes";

    poller.prepare ({ 48000.0, 512 });
    std::vector<int> firing;
    struct Listener : fx::TweakableListener
    {
        std::atomic<int> changes { 0 };
        void tweakableChanged (fx::Tweakable*) override { ++changes; }
    } listener;
    owner.addListener (&listener);
    for (int block = 1; block <= 30; ++block)
    {
        poller.process (view);
        if (poller.isUpdatePending())
        {
            firing.push_back (block);
            // Delivers the pending update before the next block. Left pending, it would still be
            // seen after the following blocks and add them to the list as well.
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! poller.isUpdatePending(); }));
        }
    }
    // 512 samples are 10.67 ms: the periods end in blocks 10, 19 and 29.
    EXPECT_EQ (firing, (std::vector<int> { 10, 19, 29 }));
    // The listener sits on the owner, not on the poller, and hears one change per period.
    EXPECT_EQ (listener.changes.load(), 3);
    owner.removeListener (&listener);

    poller.release();
    // Twenty blocks are about 213 ms, more than two periods, so a poller that still counted would
    // have fired.
    for (int block = 0; block < 20; ++block)
        poller.process (view);
    EXPECT_FALSE (poller.isUpdatePending());
}

TEST (ValueScales, DecibelsTextsAndEnumerations)
{
    const fx::DecibelRange range (-96.0, 12.0);
    // The argument is a gain: 0 would be minus infinity in decibels and is held at the range's
    // floor.
    EXPECT_EQ (range.toDecibels (0.0), -96.0);
    EXPECT_NEAR (range.toNormalised (range.toGain (0.3)), 0.3, 1e-12);
    // Takes a gain too, not a position: 20 × log10 (0.5) is about -6 dB, where position 0.5 would
    // be -42 dB.
    EXPECT_EQ (fx::value_text::decibels (range, 0.5), "-6.0dBFS");
    EXPECT_EQ (fx::value_text::hertz (25.005), "25.00Hz") << "printf rounds the binary value 25.00499...";
    EXPECT_EQ (fx::value_text::milliseconds (62.5), "62.50ms");
    EXPECT_EQ (fx::value_text::percent (0.5), "50.00%");
    // Cuts the fraction off: 25.7 becomes 25, not 26. NaN becomes 0 and huge values are limited,
    // as the next two lines show, since neither converts to an int.
    EXPECT_EQ (fx::value_text::wholePercent (0.257), "25%");
    EXPECT_EQ (fx::value_text::wholePercent (std::nan ("")), "0%");
    EXPECT_EQ (fx::value_text::wholePercent (1e300), "1000000000%");
    EXPECT_EQ (fx::value_text::integer (-3), "-3");
    // Splits at 0.5, unlike Tweak::getBool, which takes nothing but exactly 1 as true.
    EXPECT_EQ (fx::value_text::boolean (0.49), "false");
    EXPECT_EQ (fx::value_text::boolean (0.5), "true");

    fx::MultiCombinableTweak<2> inputs;
    inputs.setValue (0.5, 1);
    double result = -1.0;
    // Only the second input is set, so the combinator must skip the empty first one; the starting
    // -1.0 shows that the result was really written.
    EXPECT_TRUE (fx::EnumerableTweakCombinator (2).combine (inputs, result));
    EXPECT_EQ (result, 1.0);
}

} // namespace
