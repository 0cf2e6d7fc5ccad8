#include "ombra/sources/BidirectionalBufferingAudioSource.h"
#include "tests/engine/pads/OfflinePad.h"
#include "tests/engine/pads/SlowDisk.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

namespace pad_tests
{

/** Where a clip was deleted; a default id means not deleted yet. Shared with the clip's reader, which
    may outlive the test's own view of it. */
using DeletionRecord = std::shared_ptr<std::atomic<std::thread::id>>;

/** A ramp clip that records the thread it is deleted on. */
class WatchedRampReader : public RampClipReader
{
public:
    WatchedRampReader (juce::int64 length, DeletionRecord record) : RampClipReader (length), deletedOn (std::move (record)) {}
    ~WatchedRampReader() override { deletedOn->store (std::this_thread::get_id()); }

private:
    DeletionRecord deletedOn;
};

/** Makes watched clips and tells where each was deleted. */
struct ClipWatch
{
    ombra::MediaSource* make (juce::int64 length)
    {
        deletedOn.push_back (std::make_shared<std::atomic<std::thread::id>>());
        return new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new WatchedRampReader (length, deletedOn.back()), true, 1, false));
    }

    bool isDeleted (size_t clip) const { return deletedOn[clip]->load() != std::thread::id(); }

    std::vector<DeletionRecord> deletedOn;
};

/** The largest jump between neighbouring samples: a cut in the sound shows as a jump. */
float largestStep (const std::vector<float>& samples, size_t from)
{
    float largest = 0.0f;
    for (size_t i = from + 1; i < samples.size(); ++i)
        largest = std::max (largest, std::abs (samples[i] - samples[i - 1]));
    return largest;
}

struct HandoverCase
{
    const char* name;
    bool reload;        // as the pad reloads a playing clip: awaiting the clip, with a start waiting for it
    bool newClip;       // false hands over "no clip"
    bool playsAfter;
};

class HandoverWhilePlaying : public OfflinePad, public ::testing::WithParamInterface<HandoverCase> {};

// The old clip fades out over the block in which the audio thread takes the new one; nothing is
// freed or allocated on the audio thread, and the old clip is deleted later on the message thread.
TEST_P (HandoverWhilePlaying, TheSwitchIsFadedAndTheOldClipIsDeletedOnTheMessageThread)
{
    const auto& c = GetParam();
    ClipWatch clips;
    clipLength = 8 * beatSamples;
    pad.setSource (clips.make (clipLength), 120.0, 8);
    startNow();
    renderBlocks (100);

    const auto newLength = 4 * beatSamples;
    if (c.reload)
    {
        pad.setAwaitingSource();
        pad.start (true);
    }
    pad.setSource (c.newClip ? clips.make (newLength) : nullptr, 120.0, 4);
    EXPECT_TRUE (pad.isSourceHandoverPending());
    EXPECT_EQ (pad.getPositionMs(), 0.0);
    EXPECT_EQ (pad.getLengthMs(), c.newClip ? newLength * 1000.0 / rate : 0.0);

    const auto handoverAt = (juce::int64) left.size();
    test_support::AllocationGuard::resetViolations();
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        renderBlocks (3);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    renderBlocks (30);

    EXPECT_FALSE (pad.isSourceHandoverPending());
    EXPECT_LT (largestStep (left, 0), 0.02f) << "a cut at the switch";
    EXPECT_EQ (pad.isPlaying(), c.playsAfter);
    if (c.playsAfter)
    {
        // The new clip starts from its beginning one block after the hand-over.
        const auto start = handoverAt + block;
        EXPECT_NEAR (left[(size_t) start + 2000], RampClipReader::valueAt (2000, newLength), 1.0e-3f);
    }
    else
    {
        EXPECT_EQ (firstSoundAt ({ left.begin() + handoverAt + 2 * block, left.end() }), -1);
    }

    EXPECT_FALSE (clips.isDeleted (0)) << "deleted on the audio thread's call";
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return clips.isDeleted (0); }));
    EXPECT_EQ (clips.deletedOn[0]->load(), std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P (Handovers, HandoverWhilePlaying, testing::Values (
    HandoverCase { "Reload", true, true, true },
    HandoverCase { "NewClip", false, true, false },
    HandoverCase { "Unload", false, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

/** A ramp clip whose samples count as loaded only once the test says so, as a file's clip read in
    the background. */
class GatedReader : public ombra::ExtendedAudioFormatReader
{
public:
    GatedReader (juce::int64 length, const std::atomic<bool>& isIn)
        : ombra::ExtendedAudioFormatReader (new RampClipReader (length), true, 1, false), in (isIn) {}

    bool isLoadedUpTo (juce::int64) const override { return in.load(); }

private:
    const std::atomic<bool>& in;
};

struct InPlaceCase
{
    const char* name;
    juce::int64 length;     // of the clip handed over, beside the 8 beats of the clip in play
    bool playing;
};

class ClipInPlaceOfPlaying : public OfflinePad, public ::testing::WithParamInterface<InPlaceCase> {};

// A clip of the sound in play (a take read back from its file) waits in the slot until its samples
// are in, then goes on from where the clip in play stands: the sound goes on sample for sample,
// with nothing allocated on the audio thread. Another length, or a stopped pad, takes it as any clip.
TEST_P (ClipInPlaceOfPlaying, GoesOnFromTheClipInPlayOnceItsSamplesAreIn)
{
    const auto& c = GetParam();
    load (8 * beatSamples, 120.0, 8);
    const auto start = startNow();
    renderBlocks (100);
    if (! c.playing)
    {
        pad.stop (true);
        renderBlocks (4);
    }

    std::atomic<bool> loaded { false };
    auto* sameSound = new ombra::MediaSource (new GatedReader (c.length, loaded));
    pad.setSourceInPlaceOfPlaying (sameSound, 120.0, (int) (c.length / beatSamples));
    renderBlocks (50);
    EXPECT_TRUE (pad.isSourceHandoverPending()) << "taken before its samples were in";
    EXPECT_EQ (pad.isPlaying(), c.playing);

    loaded.store (true);
    const auto handoverAt = (juce::int64) left.size();
    test_support::AllocationGuard::resetViolations();
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        renderBlocks (3);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    renderBlocks (200);
    EXPECT_FALSE (pad.isSourceHandoverPending());
    EXPECT_EQ (pad.getSource(), sameSound);

    const bool goesOn = c.playing && c.length == clipLength;
    EXPECT_EQ (pad.isPlaying(), goesOn);
    if (! goesOn)
    {
        EXPECT_EQ (firstSoundAt ({ left.begin() + handoverAt + 2 * block, left.end() }), -1) << "a clip put in place of another stops the pad";
        return;
    }

    // The whole stretch after the start's fade is the ramp played from the start, across the switch.
    for (auto i = start + 2 * block; i < (juce::int64) left.size(); ++i)
        ASSERT_NEAR (left[(size_t) i], clipValue (i, start), 1.0e-6f) << i - handoverAt << " samples after the switch";
}

INSTANTIATE_TEST_SUITE_P (Handovers, ClipInPlaceOfPlaying, testing::Values (
    InPlaceCase { "SameLength", 8 * beatSamples, true },
    InPlaceCase { "AnotherLength", 4 * beatSamples, true },
    InPlaceCase { "Stopped", 8 * beatSamples, false }),
    [] (const auto& info) { return std::string (info.param.name); });

/** A pad that plays the ramp clip from memory, far into it, and is handed a copy of it in place of
    the clip in play (a take read back from its file), streamed from a disk the test makes slow. The
    copy's ring holds nothing of where play stands as it arrives. */
struct StreamedInPlaceOfPlaying : OfflinePad
{
    static constexpr juce::int64 length = 16 * beatSamples;

    StreamedInPlaceOfPlaying()
    {
        // The blocks heard are kept without the lists growing inside a real-time section.
        left.reserve ((size_t) length);
        right.reserve ((size_t) length);
        load (length, 120.0, 16);
        start = startNow();
        // Past the part of the clip the copy's ring fills first.
        renderBlocks ((int) (length / 4 / block));
    }

    ~StreamedInPlaceOfPlaying() override { gate->set (true); }

    void offerCopy()
    {
        copy = streamedClipOf (bytes, gate);
        pad.setSourceInPlaceOfPlaying (copy, 120.0, 16);
    }

    /** Renders blocks as the audio thread does: nothing on it may allocate or wait. */
    void renderRealTime (int count)
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        renderBlocks (count);
    }

    /** Renders a block at a time, pausing between blocks as a sound card does, until the copy is in play. */
    bool renderUntilTheCopyIsInPlay()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (pad.isSourceHandoverPending())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            renderRealTime (1);
            juce::Thread::sleep (1);
        }
        return true;
    }

    /** Renders blocks, each once the copy in play holds it, as a disk keeps ahead of a sound card. */
    bool renderHeldBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            const auto at = copy->getNextReadPosition();
            const auto deadline = juce::Time::getMillisecondCounter() + 60000;
            while (! copy->holds (at, 8 * block))
            {
                if (juce::Time::getMillisecondCounter() > deadline)
                    return false;
                juce::Thread::sleep (1);
            }
            renderRealTime (1);
        }
        return true;
    }

    /** From the end of the start's fade on, the ramp as played from its start: the first sample that is not. */
    ::testing::AssertionResult playsTheClipOn (juce::int64 switchedAt) const
    {
        for (auto i = start + 2 * block; i < (juce::int64) left.size(); ++i)
            if (std::abs (left[(size_t) i] - clipValue (i, start)) > 1.0e-6f)
                return ::testing::AssertionFailure() << left[(size_t) i] << " in place of " << clipValue (i, start) << ", "
                                                     << i - switchedAt << " samples after the copy came";
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    juce::MemoryBlock bytes = rampWav (length);
    ombra::MediaSource* copy = nullptr;
    juce::int64 start = 0;
};

struct StreamedCase
{
    const char* name;
    int stalledBlocks;      // rendered while the disk reads nothing, the copy in the slot
};

class StreamedCopies : public StreamedInPlaceOfPlaying, public ::testing::WithParamInterface<StreamedCase> {};

// The copy waits in the slot until its ring holds where play stands, however long the disk takes,
// while the clip in play plays on; then it goes on from there: the ramp goes on sample for sample
// across the switch, no block of silence, nothing allocated on the audio thread.
TEST_P (StreamedCopies, GoOnFromTheClipInPlayOnceTheirRingHoldsWherePlayStands)
{
    const auto& c = GetParam();
    gate->set (c.stalledBlocks == 0);
    test_support::AllocationGuard::resetViolations();
    const auto offeredAt = (juce::int64) left.size();
    offerCopy();
    renderRealTime (c.stalledBlocks);
    if (c.stalledBlocks > 0)
    {
        EXPECT_TRUE (pad.isSourceHandoverPending()) << "taken before its ring held where play stands";
        EXPECT_TRUE (pad.isPlaying());
    }

    gate->set (true);
    ASSERT_TRUE (renderUntilTheCopyIsInPlay()) << "the copy never took the place of the clip in play";
    ASSERT_TRUE (renderHeldBlocks (200));
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    EXPECT_EQ (pad.getSource(), copy);
    EXPECT_TRUE (pad.isPlaying());
    EXPECT_TRUE (playsTheClipOn (offeredAt));
}

INSTANTIATE_TEST_SUITE_P (Handovers, StreamedCopies, testing::Values (
    StreamedCase { "FastDisk", 0 },
    StreamedCase { "StalledDisk", 300 }),
    [] (const auto& info) { return std::string (info.param.name); });

// A disk that never reads while the pad plays leaves the clip in play playing; a pad stopped
// meanwhile takes the copy as any clip, and stays stopped.
TEST_F (StreamedInPlaceOfPlaying, APadStoppedWhileTheDiskStallsTakesTheCopyAsAnyClip)
{
    const auto offeredAt = (juce::int64) left.size();
    offerCopy();
    renderBlocks (100);
    EXPECT_TRUE (pad.isSourceHandoverPending());
    EXPECT_TRUE (playsTheClipOn (offeredAt));

    pad.stop (true);
    renderBlocks (4);
    EXPECT_FALSE (pad.isSourceHandoverPending());
    EXPECT_EQ (pad.getSource(), copy);
    EXPECT_FALSE (pad.isPlaying());
    EXPECT_EQ (firstSoundAt ({ left.end() - 2 * block, left.end() }), -1);
}

/** Two pads on one clock loop the same take from memory: the player is handed a copy of it in place
    of the take (read back from its file, whole or streamed from a disk the test makes slow), the
    other plays the take on and so says what the player must play. Both take the same settings, and
    each block renders both. */
struct CopyAgainstTheTake : ::testing::Test
{
    static constexpr juce::int64 length = 8 * beatSamples;

    CopyAgainstTheTake()
    {
        clock.setSampleRate (rate);
        clock.setBpm (120.0);
        // The blocks heard are kept without the lists growing inside a real-time section.
        heard.reserve ((size_t) (8 * length));
        wanted.reserve ((size_t) (8 * length));
        forBoth ([this] (PadAudioProcessor& pad) {
            pad.setBeatClock (&clock);
            pad.prepareToPlay (rate, block);
            pad.setSource (makeRampClip (length), 120.0, 8);
        });
    }

    ~CopyAgainstTheTake() override { gate->set (true); }

    void forBoth (const std::function<void (PadAudioProcessor&)>& action)
    {
        action (player);
        action (take);
    }

    void startBoth()
    {
        clock.start (0.0);
        forBoth ([] (PadAudioProcessor& pad) { pad.start (true); });
    }

    /** Renders blocks as the audio thread does: nothing on it may allocate or wait. */
    void renderBlocks (int count)
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < count; ++b)
        {
            clock.advance (block);
            player.processBlock (buffer, midi);
            heard.insert (heard.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            take.processBlock (buffer, midi);
            wanted.insert (wanted.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
    }

    void offerCopy (bool streamed)
    {
        juce::WavAudioFormat wav;
        copy = streamed ? streamedClipOf (bytes, gate)
                        : new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (
                              wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true), true, 1, false));
        player.setSourceInPlaceOfPlaying (copy, 120.0, 8);
    }

    /** Whether the copy holds the next blocks from where it reads, and from where its loop wraps to,
        as a disk keeps ahead of a sound card; this render outruns any. Backwards, those below. */
    bool holdsTheNextBlocks() const
    {
        const auto [startMs, lengthMs] = copy->getLoopRange();
        const auto wrapsTo = std::llround ((reversed ? startMs + lengthMs : startMs) * rate / 1000.0);
        return holdsBlocksFrom (copy->getNextReadPosition()) && holdsBlocksFrom (wrapsTo);
    }

    bool holdsBlocksFrom (juce::int64 at) const
    {
        const auto from = juce::jlimit ((juce::int64) 0, length, reversed ? at - 8 * block : at);
        const auto to = juce::jlimit ((juce::int64) 0, length, reversed ? at : at + 8 * block);
        return copy->holds (from, (int) (to - from));
    }

    /** Renders a block at a time, pausing between blocks as a sound card does, until the copy is in play. */
    bool renderUntilTheCopyIsInPlay()
    {
        return waitFor ([this] {
            renderBlocks (1);
            juce::Thread::sleep (1);
            return ! player.isSourceHandoverPending();
        });
    }

    /** Renders blocks, each once the copy holds it, as a disk keeps ahead of a sound card. */
    bool renderHeldBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            if (! waitFor ([this] { return holdsTheNextBlocks(); }))
                return false;
            renderBlocks (1);
        }
        return true;
    }

    static bool waitFor (const std::function<bool()>& condition)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

    void setReversed (bool shouldBeReversed)
    {
        reversed = shouldBeReversed;
        forBoth ([this] (PadAudioProcessor& pad) { pad.setParameterById (PadAudioProcessor::reverseId, reversed ? 1.0f : 0.0f, false); });
    }

    /** From the sample on, the player plays what the take plays, sample for sample: the first that is not. */
    ::testing::AssertionResult playsAsTheTakeFrom (juce::int64 from) const
    {
        juce::int64 sounding = 0;
        for (auto i = from; i < (juce::int64) heard.size(); ++i)
        {
            if (std::abs (heard[(size_t) i] - wanted[(size_t) i]) > 1.0e-6f)
                return ::testing::AssertionFailure() << "sample " << i - from << " is " << heard[(size_t) i] << " in place of "
                                                     << wanted[(size_t) i] << " (" << (heard[(size_t) i] - 0.1f) / 0.8f * (float) length
                                                     << " of the take for " << (wanted[(size_t) i] - 0.1f) / 0.8f * (float) length << ")";
            sounding += std::abs (wanted[(size_t) i]) > 0.05f ? 1 : 0;
        }

        // Silence on both sides would prove nothing.
        if (sounding < ((juce::int64) heard.size() - from) / 2)
            return ::testing::AssertionFailure() << "the take sounds in only " << sounding << " of the samples judged";
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    juce::MemoryBlock bytes = rampWav (length);
    marlowfen_engine::BeatClock clock;
    PadAudioProcessor player { "Column1Pad1", true }, take { "Column1Pad2", true };
    ombra::MediaSource* copy = nullptr;
    bool reversed = false;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    std::vector<float> heard, wanted;
};

// A streamed copy waiting to go on while its pad plays backwards keeps ready what a reversed start
// reads first, the take's end, as the take's clip would: once in play, a retrigger on a disk that
// has stalled since is heard at once from the end, as the take plays it.
TEST_F (CopyAgainstTheTake, AStreamedCopyOfAReversedTakeKeepsTheTakesEndReady)
{
    setReversed (true);
    startBoth();
    // Far from both ends: the copy's ring fills around play first.
    renderBlocks ((int) (length / 4 / block));

    offerCopy (true);
    // The first block the copy waits in tells it where play stands and which way it goes.
    renderBlocks (1);
    ASSERT_TRUE (player.isSourceHandoverPending());
    gate->set (true);
    // The disk reads what the copy asks for while it waits: where play stands, and the start it
    // keeps ready, at the take's end or (the wrong way round) at its beginning.
    const int ready = ombra::BidirectionalBufferingAudioSource::readyLength;
    ASSERT_TRUE (waitFor ([&] {
        const auto at = length - (juce::int64) heard.size();
        return copy->holds (at - ready / 2, ready) && (copy->holds (length - ready, ready) || copy->holds (0, ready));
    }));

    gate->set (false);
    ASSERT_TRUE (renderUntilTheCopyIsInPlay());
    forBoth ([] (PadAudioProcessor& pad) { pad.retrigger(); });
    const auto retriggered = (juce::int64) heard.size();
    // Well within what is kept ready at the end.
    renderBlocks (ready / 2 / block);
    EXPECT_EQ (player.getSource(), copy);
    EXPECT_TRUE (player.isPlaying());
    EXPECT_TRUE (playsAsTheTakeFrom (retriggered));
}

/** A loop the pad plays other than the whole take, and a change to it once the copy is in play. */
struct LoopCase
{
    const char* name;
    bool streamed, reversed;
    std::function<void (PadAudioProcessor&)> loop, change;
    juce::int64 loopLength;
};

void PrintTo (const LoopCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopiesInALoop : public CopyAgainstTheTake, public ::testing::WithParamInterface<LoopCase> {};

// A copy that goes on in play plays the loop the pad plays then, its region's or its repeat's, not
// the whole take it was offered with; and the loop the pad's settings give it later.
TEST_P (CopiesInALoop, PlayThePadsLoopOnAndItsChangesAfter)
{
    const auto& c = GetParam();
    gate->set (true);
    setReversed (c.reversed);
    forBoth (c.loop);
    startBoth();
    // Mid-loop in its second pass.
    renderBlocks ((int) (c.loopLength * 3 / 2 / block));

    const auto offeredAt = (juce::int64) heard.size();
    offerCopy (c.streamed);
    ASSERT_TRUE (renderUntilTheCopyIsInPlay());
    ASSERT_TRUE (renderHeldBlocks ((int) (3 * c.loopLength / block)));
    EXPECT_EQ (player.getSource(), copy);
    EXPECT_TRUE (playsAsTheTakeFrom (offeredAt)) << "in the loop the copy went on in";

    forBoth (c.change);
    ASSERT_TRUE (renderHeldBlocks ((int) (2 * length / block)));
    EXPECT_TRUE (player.isPlaying());
    EXPECT_TRUE (playsAsTheTakeFrom (offeredAt)) << "after the loop changed";
}

// A take's loop is its beats from the region start, cut at the take's end. The pad plays free of
// the clock: following it, a loop shorter than the clock's jumps back into phase every clock loop,
// where a streamed clip is silent until its piece is read.
void setRegionStart (PadAudioProcessor& pad, float start)
{
    pad.setTempoFollow (false);
    pad.setParameterById (PadAudioProcessor::startOffsetId, start, false);
}

// "Repeat Freq" by tenths: 0.5 repeats a beat, 0.6 two, 0 the whole region.
void setRepeat (PadAudioProcessor& pad, float value)
{
    pad.setParameterById (PadAudioProcessor::repeatFreqId, value, false);
}

INSTANTIATE_TEST_SUITE_P (Handovers, CopiesInALoop, testing::Values (
    LoopCase { "RegionInMemory", false, false, [] (PadAudioProcessor& p) { setRegionStart (p, 0.25f); },
               [] (PadAudioProcessor& p) { setRegionStart (p, 0.5f); }, 6 * beatSamples },
    LoopCase { "RegionStreamed", true, false, [] (PadAudioProcessor& p) { setRegionStart (p, 0.25f); },
               [] (PadAudioProcessor& p) { setRegionStart (p, 0.5f); }, 6 * beatSamples },
    LoopCase { "ReversedRegionStreamed", true, true, [] (PadAudioProcessor& p) { setRegionStart (p, 0.25f); },
               [] (PadAudioProcessor& p) { setRegionStart (p, 0.5f); }, 6 * beatSamples },
    LoopCase { "RepeatInMemory", false, false, [] (PadAudioProcessor& p) { setRepeat (p, 0.5f); },
               [] (PadAudioProcessor& p) { setRepeat (p, 0.0f); }, beatSamples },
    LoopCase { "RepeatStreamed", true, false, [] (PadAudioProcessor& p) { setRepeat (p, 0.6f); },
               [] (PadAudioProcessor& p) { setRepeat (p, 0.5f); }, 2 * beatSamples }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (OfflinePad, AClipStillInTheSlotCanBeDiscarded)
{
    ClipWatch clips;
    clipLength = 2 * beatSamples;
    pad.setSource (clips.make (clipLength), 120.0, 2);
    const auto start = startNow();
    renderBlocks (10);

    auto* waiting = clips.make (beatSamples);
    pad.setSource (waiting, 120.0, 1);
    EXPECT_EQ (pad.getSource(), waiting);
    pad.discardPendingSource();

    EXPECT_TRUE (clips.isDeleted (1));
    EXPECT_FALSE (pad.isSourceHandoverPending());
    EXPECT_NE (pad.getSource(), nullptr);
    EXPECT_EQ (pad.getLengthMs(), clipLength * 1000.0 / rate);
    renderBlocks (10);
    EXPECT_TRUE (pad.isPlaying());
    EXPECT_NEAR (left[(size_t) start + 2000], clipValue (2000, start), 1.0e-3f);
    EXPECT_FALSE (clips.isDeleted (0));
}

TEST_F (OfflinePad, ASecondClipHandedOverBeforeTheBlockReplacesTheFirst)
{
    ClipWatch clips;
    pad.setSource (clips.make (beatSamples), 120.0, 1);
    pad.setSource (clips.make (2 * beatSamples), 120.0, 2);

    EXPECT_TRUE (clips.isDeleted (0)) << "the clip that never played goes at once";
    renderBlocks (1);
    EXPECT_EQ (pad.getLengthMs(), 2 * beatSamples * 1000.0 / rate);
    EXPECT_EQ (pad.getSourceBeats(), 2);
}

TEST (PadHandoverUnprepared, WithoutADeviceTheClipIsInstalledAtOnceAndKept)
{
    ClipWatch clips;
    {
        PadAudioProcessor pad ("Column1Pad1", true);
        auto* clip = clips.make (beatSamples);
        pad.setSource (clip, 120.0, 1);
        EXPECT_FALSE (pad.isSourceHandoverPending());
        EXPECT_EQ (pad.getSource(), clip);
        pad.discardPendingSource();
        EXPECT_EQ (pad.getSource(), clip) << "nothing waits: nothing is discarded";

        // Opening the device later finds the clip in place.
        pad.prepareToPlay (rate, block);
        EXPECT_EQ (pad.getSource(), clip);
        EXPECT_TRUE (pad.unloadSource());
        EXPECT_EQ (pad.getSource(), nullptr);
    }
    EXPECT_TRUE (clips.isDeleted (0));
}

// A careless message thread hands clips over, discards and unloads while the audio thread renders;
// every clip must end on the message thread (ThreadSanitizer watches the slot).
TEST_F (OfflinePad, ClipsHandedOverWhileTheAudioThreadRendersAreDeletedOnTheMessageThread)
{
    ClipWatch clips;
    pad.setSource (clips.make (beatSamples), 120.0, 1);
    clock.start (0.0);
    pad.start (true);
    {
        const RenderingThread audio (clock, { &pad });

        for (int i = 0; i < 40; ++i)
        {
            if (i % 3 == 0)
            {
                pad.setAwaitingSource();
                pad.start (true);
            }
            pad.setSource (clips.make (beatSamples / 2 + i * block), 120.0, 1);
            if (i % 4 == 1)
                pad.discardPendingSource();
            if (i % 9 == 2)
                pad.unloadSource();
            test_support::runMessageLoopFor (1);
        }
    }

    pad.setSource (nullptr, 0.0, 0);
    pad.prepareToPlay (rate, block);
    juce::AudioBuffer<float> out (2, block);
    // One clip at a time waits for the message thread: the one behind it leaves at a later block,
    // so blocks go on as a device's would while the message thread collects.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        pad.processBlock (out, midi);
        for (size_t c = 0; c < clips.deletedOn.size(); ++c)
            if (! clips.isDeleted (c))
                return false;
        return true;
    }));

    for (size_t c = 0; c < clips.deletedOn.size(); ++c)
        EXPECT_EQ (clips.deletedOn[c]->load(), std::this_thread::get_id()) << c;
}

struct FollowCase
{
    double clockBpm;
    bool throughClock;   // false: a pad without a beat clock told the tempo
    juce::int64 loopSamples;
};

class LengthFollowingTheClock : public OfflinePad, public ::testing::WithParamInterface<FollowCase> {};

// A clip whose loop is "so many beats" (tempo -1 in the library) loops over that many beats of the
// clock, whatever its own length: 4 beats recorded at 100 BPM, played at the clock's tempo.
TEST_P (LengthFollowingTheClock, TheLoopEndsOnTheSampleOfItsLastBeat)
{
    const auto& c = GetParam();
    if (! c.throughClock)
        pad.setBeatClock (nullptr);
    clock.setBpm (c.clockBpm);
    pad.setClockTempo (c.clockBpm);
    pad.setLengthFollowsClock (true);
    load (4 * 60 * (juce::int64) rate / 100, 0.0, 4);

    clock.start (0.0);
    pad.start (c.throughClock);
    const auto start = (juce::int64) left.size();
    renderBlocks ((int) (c.loopSamples * 3 / 2 / block));

    // Edge fades meet at the wrap: the quietest sample is the loop's first.
    const auto wrap = start + c.loopSamples;
    auto quietest = wrap - 64;
    for (auto i = wrap - 64; i <= wrap + 64; ++i)
        if (std::abs (left[(size_t) i]) < std::abs (left[(size_t) quietest]))
            quietest = i;

    EXPECT_EQ (quietest, wrap);
    EXPECT_NEAR (left[(size_t) wrap - 1000], clipValue (c.loopSamples - 1000, 0), 1.0e-3f);
    EXPECT_NEAR (left[(size_t) wrap + 1000], clipValue (1000, 0), 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Tempos, LengthFollowingTheClock, testing::Values (
    FollowCase { 120.0, true, 4 * beatSamples },
    FollowCase { 150.0, true, 4 * 19200 },
    FollowCase { 150.0, false, 4 * 19200 }));

TEST_F (OfflinePad, EditLoopModeHoldsTheClockTempoAndTakesTheLatestAfterwards)
{
    pad.setBeatClock (nullptr);
    pad.setClockTempo (120.0);
    pad.setLengthFollowsClock (true);
    load (4 * beatSamples, 0.0, 2);
    pad.start (false);
    renderBlocks (400);
    EXPECT_NEAR (left[49000], clipValue (1000, 0), 1.0e-3f) << "two beats at 120 BPM: wrapped at 48000";

    pad.setParameterById (PadAudioProcessor::editLoopModeId, 1.0f, false);
    pad.setClockTempo (60.0);
    renderBlocks (1);
    pad.setParameterById (PadAudioProcessor::editLoopModeId, 0.0f, false);
    renderBlocks (400);

    // Two beats at 60 BPM span the whole clip: the second pass runs past 48000 without wrapping.
    const auto late = (juce::int64) left.size() - 1000;
    EXPECT_NEAR (left[(size_t) late], clipValue (late - 48000, 0), 1.0e-3f);
}

struct PositionCase
{
    const char* name;
    void (*stopping) (PadAudioProcessor&);      // ends the first play
    void (*whileStopped) (PadAudioProcessor&);  // may be null
    double expectedFraction;                    // where the next start begins, in the clip
};

class PendingPosition : public OfflinePad, public ::testing::WithParamInterface<PositionCase> {};

// A stop with reset, a seek and a new clip each leave the position the next start begins at.
TEST_P (PendingPosition, TheNextStartBeginsWhereThePadWasLeft)
{
    const auto& c = GetParam();
    load (8 * beatSamples, 120.0, 8);
    startNow();
    renderBlocks (100);   // 12800 samples in
    c.stopping (pad);
    renderBlocks (3);
    EXPECT_FALSE (pad.isPlaying());
    if (c.whileStopped != nullptr)
    {
        c.whileStopped (pad);
        renderBlocks (3);
    }

    pad.start (true);
    const auto start = (juce::int64) left.size();
    renderBlocks (20);
    const auto from = (juce::int64) std::llround (c.expectedFraction * (double) clipLength);
    EXPECT_NEAR (left[(size_t) start + 1000], RampClipReader::valueAt (from + 1000, clipLength), 2.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Positions, PendingPosition, testing::Values (
    PositionCase { "StopWithReset", [] (PadAudioProcessor& p) { p.stop (true); }, nullptr, 0.0 },
    PositionCase { "StopKeepingPosition", [] (PadAudioProcessor& p) { p.stop (false); }, nullptr, (12800.0 + block) / (8 * beatSamples) },
    PositionCase { "SeekWhileStopped", [] (PadAudioProcessor& p) { p.stop (true); }, [] (PadAudioProcessor& p) { p.seekTo (0.5); }, 0.5 },
    PositionCase { "NewClipAtItsRegionStart", [] (PadAudioProcessor& p) { p.stop (false); }, [] (PadAudioProcessor& p) {
        p.setParameterById (PadAudioProcessor::startOffsetId, 0.25f, false);
        p.setSource (makeRampClip (8 * beatSamples), 120.0, 8);
    }, 0.25 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (OfflinePad, ASeekRightBeforeAStartIsWhereItBegins)
{
    load (8 * beatSamples, 120.0, 8);
    pad.seekTo (0.5);
    const auto start = startNow();
    renderBlocks (20);
    EXPECT_NEAR (left[(size_t) start + 1000], RampClipReader::valueAt (4 * beatSamples + 1000, clipLength), 2.0e-3f);
}

struct RestartCase
{
    const char* name;
    bool playing, stopping;   // the pad's state when the restart comes
    bool playsAfter;
};

class RestartIfStopping : public OfflinePad, public ::testing::WithParamInterface<RestartCase> {};

// The pad's press sends a restart and a start together: a pad in its release fades back in from where
// the fade stands; a stopped pad stays stopped until a start; a playing one is not disturbed.
TEST_P (RestartIfStopping, OnlyAStoppingPadIsBroughtBack)
{
    const auto& c = GetParam();
    load (8 * beatSamples, 120.0, 8);
    pad.setPlayMode (PadAudioProcessor::holdLoopMode);
    pad.setParameterById (PadAudioProcessor::releaseId, 0.1f, false);   // 19200 samples
    if (c.playing || c.stopping)
        startNow();
    renderBlocks (20);
    if (c.stopping)
    {
        pad.stop (true);
        renderBlocks (20);
    }

    pad.restartIfStopping();
    const auto at = left.size();
    renderBlocks (40);

    EXPECT_EQ (pad.isPlaying(), c.playsAfter);
    EXPECT_LT (largestStep (left, 0), 0.02f);
    if (c.playsAfter)
    {
        EXPECT_GT (*std::min_element (left.begin() + (long) at, left.end()), 0.1f) << "the fade went on to silence";
    }
}

INSTANTIATE_TEST_SUITE_P (States, RestartIfStopping, testing::Values (
    RestartCase { "Stopping", true, true, true },
    RestartCase { "Playing", true, false, true },
    RestartCase { "Stopped", false, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

} // namespace pad_tests
