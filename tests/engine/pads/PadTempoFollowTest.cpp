// The Default pack's kick and lead as two pads on the session's clock, rendered block by block as
// the device renders them: a tempo tapped and tempos typed are followed by both from the next beat.
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/HeardHits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pad_tests
{

using marlowfen_engine::PadAudioProcessor;

namespace
{

/** The pack's kick: a sine sweeping from 90 down to 40 Hz over one beat at 120 BPM, at full level
    for 50 ms and then dying away, by half every 27 ms. */
class KickClipReader : public GeneratedClipReader
{
public:
    KickClipReader() : GeneratedClipReader ("kick clip", beatSamples) {}

    float sampleAt (juce::int64 p) const override
    {
        const auto t = (double) p / rate, length = (double) beatSamples / rate;
        const auto phase = juce::MathConstants<double>::twoPi * (90.0 * t - 25.0 * t * t / length);
        return (float) (0.7 * std::exp (-std::max (0.0, t - 0.05) / 0.039) * std::sin (phase));
    }
};

/** A lead of four beats whose loop start is heard: a drum-like hit on its first beat alone. */
class LeadClipReader : public GeneratedClipReader
{
public:
    LeadClipReader() : GeneratedClipReader ("lead clip", 4 * beatSamples) {}

    float sampleAt (juce::int64 p) const override { return p < beatSamples ? test_support::hitAt (p, beatSamples, rate) : 0.0f; }
};

/** Where a kick's hit near a frame is heard, in a sound whose energySums are given: where it
    reaches half its level (test_support::halfLevelOnset) in 5 ms windows, within an eighth of a
    beat either side of the frame. */
int kickHeardAt (const std::vector<double>& sums, int frame, int beat)
{
    constexpr int window = (int) rate / 200;
    const int from = std::max (window, frame - beat / 8), to = frame + beat / 8;
    return test_support::halfLevelOnset (sums, window, from, to - 1, from, to);
}

int median (std::vector<int> values)
{
    std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

/** The kick and the lead on the session's clock at the program's block size, each recorded alone. */
struct KickAndLead : ::testing::Test
{
    static constexpr int deviceBlock = 256;

    KickAndLead()
    {
        clock.setSampleRate (rate);
        clock.setBpm (120.0);
        for (auto* pad : { &kick, &lead })
        {
            pad->setBeatClock (&clock);
            pad->prepareToPlay (rate, deviceBlock);
        }
        kick.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new KickClipReader(), true, 1, false)), 120.0, 1);
        lead.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new LeadClipReader(), true, 1, false)), 120.0, 4);
    }

    /** Renders the blocks, clock first, as the session does, noting each beat where the clock placed it. */
    void render (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            ASSERT_TRUE (stretcherSettles (kick) && stretcherSettles (lead));
            clock.advance (deviceBlock);
            for (auto [pad, heard] : { std::pair (&kick, &kickHeard), std::pair (&lead, &leadHeard) })
            {
                pad->processBlock (buffer, midi);
                heard->insert (heard->end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + deviceBlock);
            }
            const auto frame = (int) std::lround ((double) kickHeard.size() + clock.getOffsetToPreviousPoint (3, 0.0) * rate / 1000.0);
            if (beats.empty() || frame - beats.back().frame > beatSamples / 4)
                beats.push_back ({ frame, clock.getBpm(), (int) std::lround (clock.getPositionUnits() / marlowfen_engine::BeatClock::unitsPerBeat) % 4 });
        }
    }

    /** Blocks over some beats at a tempo. */
    static int blocksOf (double beatsToRender, double bpm) { return (int) std::ceil (beatsToRender * rate * 60.0 / bpm / deviceBlock); }

    struct Beat
    {
        int frame;
        double bpm;
        int inBar;
    };

    marlowfen_engine::BeatClock clock;
    // In the pack's places: a pad's row gives its stretcher's turn.
    PadAudioProcessor kick { "Column1Pad1", true }, lead { "Column4Pad1", true };
    juce::AudioBuffer<float> buffer { 2, deviceBlock };
    juce::MidiBuffer midi;
    std::vector<float> kickHeard, leadHeard;
    std::vector<Beat> beats;
};

// The kick, a loop of one beat, and the lead, a loop of four, play at the pack's tempo; then a
// tempo comes as the tapper gives it (99.97 BPM, a tap lands anywhere in a beat) and two are typed,
// faster and slower. From the beat the clock changes on, the kick hits on every beat of the clock
// at the new tempo and the lead's loop starts on the first of every bar: a pad that kept the old
// tempo for a beat would be heard 100 ms off it. Where a stretched hit of the kick's low tone
// reaches half its level moves with where it falls among the stretcher's hops, by up to 4 ms from
// beat to beat (and on the beat of a slow-down to 90 BPM, 9 ms late): the lead's hit, a high
// tone, by under 2 ms.
TEST_F (KickAndLead, FollowATappedAndATypedTempoFromTheNextBeat)
{
    render (2);
    clock.start (0.0);
    kick.start (true);
    lead.start (true);
    render (blocksOf (8.0, 120.0));

    struct Change
    {
        double bpm;
        double intoTheBeat;
    };
    for (const auto& change : { Change { 99.97, 0.3 }, Change { 140.0, 0.6 }, Change { 90.0, 0.1 } })
    {
        SCOPED_TRACE (std::to_string (change.bpm) + " BPM");
        // The beat in play runs on at the old tempo; the one after it is the new tempo's first.
        render (blocksOf (change.intoTheBeat, clock.getBpm()));
        const auto askedAt = beats.size();
        clock.setBpmFromNextBeat (change.bpm);
        render (blocksOf (16.0, change.bpm));

        size_t first = askedAt;
        while (first < beats.size() && beats[first].bpm != change.bpm)
            ++first;
        ASSERT_LT (first + 12, beats.size()) << "the clock never took the tempo";
        EXPECT_LE (first, askedAt + 2) << "the clock took the tempo " << first - askedAt << " beats after it was asked";

        // The clock's beats are a new beat apart from the change on; the kick hits on each, the lead's
        // loop starts on each bar's first, each where the others at the tempo are heard.
        const auto beatFrames = rate * 60.0 / change.bpm;
        const auto kickSums = test_support::energySums (kickHeard);
        std::vector<int> kickOffs, leadOffs;
        for (size_t b = first; b + 1 < beats.size(); ++b)
        {
            EXPECT_NEAR (beats[b + 1].frame - beats[b].frame, beatFrames, 1.0) << "beat " << b - first << " after the change";
            kickOffs.push_back (kickHeardAt (kickSums, beats[b].frame, (int) beatFrames) - beats[b].frame);
            if (beats[b].inBar == 0)
                leadOffs.push_back (test_support::hitHeardAfter (leadHeard, beats[b].frame, (int) beatFrames));
        }
        const auto kickAtTheTempo = median ({ kickOffs.begin() + 1, kickOffs.end() });
        EXPECT_NEAR (kickOffs.front(), kickAtTheTempo, 0.012 * rate) << "the kick's hit on the beat of the change";
        for (size_t i = 1; i < kickOffs.size(); ++i)
            EXPECT_NEAR (kickOffs[i], kickAtTheTempo, 0.004 * rate) << "the kick's hit " << i << " beats after the change";
        ASSERT_GE (leadOffs.size(), 3u);
        for (const auto off : leadOffs)
            EXPECT_NEAR (off, median (leadOffs), 0.002 * rate) << "a start of the lead's loop";
    }
}

} // namespace pad_tests
