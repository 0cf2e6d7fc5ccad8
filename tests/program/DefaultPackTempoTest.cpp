// The packs the program comes with, played as a performer plays them: every pad that follows the
// tempo keeps to the clock's grid after a tempo change, heard in what the session renders.
#include "tests/program/DefaultPackSession.h"

#include <map>

namespace default_pack_session
{

namespace default_pack_tempo_test
{
/** Distances in frames of the onsets to the nearest point of a grid of the given spacing that has a
    point at frame at. */
std::vector<double> offGrid (const std::vector<int>& onsets, double at, double spacing)
{
    std::vector<double> distances;
    for (auto onset : onsets)
    {
        const auto points = (onset - at) / spacing;
        distances.push_back ((points - std::round (points)) * spacing);
    }
    return distances;
}

struct Drum
{
    const char* name;
    int hitsPerBeat;   // the hat is two eighth-note hits
};

const Drum drums[] = { { "kick", 1 }, { "snare", 1 }, { "hat", 2 }, { "clap", 1 } };
} // namespace default_pack_tempo_test

using namespace default_pack_tempo_test;

// A one-beat drum loop of the pack was imported without a tempo and kept 120 BPM after a change;
// the pad that started the clock played a block behind its grid, and a pad pressed again began
// with the last samples of its previous play.
struct DefaultPackTempo : DefaultPackSession
{
    /** A press and release of the pad, as a click on it gives. */
    static void press (marlowfen_engine::Pad& pad)
    {
        pad.setState (true);
        pad.setState (false);
    }

    /** Renders block by block into the take until the condition holds, for at most the frames. */
    template <typename Condition>
    bool renderUntil (Condition condition, Take& take, int frames)
    {
        for (int done = 0; done < frames && ! condition(); done += block)
            render (block, take);
        return condition();
    }

    /** Where the last beat of the clock lies in a take whose end is where the clock stands. */
    double lastBeatOf (const Take& take)
    {
        return (double) take.size() + processor().getMasterClock().getOffsetToPreviousPoint (3, 0.0) * rate / 1000.0;
    }
};

TEST_F (DefaultPackTempo, EveryDrumFollowsATypedTempoFromTheNextBeatPressAfterPress)
{
    for (const auto& drum : drums)
    {
        auto* pad = padNamed (drum.name);
        ASSERT_NE (pad, nullptr) << drum.name;
        EXPECT_GT (pad->getMediaBpm(), 0.0) << drum.name << ": a loop of one beat of the pack's tempo has that tempo";
    }

    // Unstretched, a drum's attack is heard at one place after every beat (the limiter's look-ahead
    // and the loop's fade-in), whichever press it came from. Stretched, the stretcher smears an
    // attack by up to 20 ms, a little more when its start finds no primed spare (its priming thread
    // fell behind, as under ThreadSanitizer); a loop left at its own tempo misses that within two beats.
    const double exact = 0.001 * rate, smear = 0.025 * rate;
    std::map<juce::String, double> heardAfterBeat;

    for (double bpm : { 90.0, 100.0, 120.0, 140.0 })
        for (const auto& drum : drums)
        {
            SCOPED_TRACE (juce::String (drum.name) + " at " + juce::String (bpm) + " BPM");
            auto* pad = padNamed (drum.name);
            session->getBeatDeviceController()->setBpm (120.0);
            Take take;
            // A running clock takes it on a beat; a press just after a beat would start as a late
            // press on it, which this test does not measure.
            ASSERT_TRUE (renderUntil ([&] { return processor().getMasterClock().getBpm() == 120.0; }, take, (int) (5 * rate)));
            render ((int) (rate / 8), take);
            press (*pad);
            ASSERT_TRUE (renderUntil ([&] { return pad->isPlaying(); }, take, (int) (5 * rate)));
            take.clear();
            render ((int) rate, take);

            // Typed in the middle of a beat: the tempo changes on the next beat at least the clock's
            // notice ahead.
            render (block * 50, take);
            const auto changedAt = (int) take.size();
            const double oldBeat = rate / 2.0, newBeat = rate * 60.0 / bpm;
            const double previousBeat = lastBeatOf (take);
            session->getBeatDeviceController()->setBpm (bpm);
            double nextBeat = previousBeat + oldBeat;
            if (nextBeat - changedAt < marlowfen_engine::BeatClock::tempoNoticeMs / 1000.0 * rate)
                nextBeat += oldBeat;
            render ((int) std::lround (16 * 4 * newBeat), take);
            press (*pad);
            ASSERT_TRUE (renderUntil ([&] { return ! pad->isPlaying() && ! pad->isQuantizePending(); }, take, (int) (5 * rate)));

            const auto onsets = onsetsOf (take, 0.02f, (int) (0.1 * rate));
            // The loop's hits on the beat before the change; the press's own hit comes in on the
            // start's fade, not the loop's, and the hat's off-beat hit on none.
            std::vector<int> loopHits, after;
            std::copy_if (onsets.begin() + 1, onsets.end(), std::back_inserter (loopHits), [&] (int o)
                          { return o < nextBeat - oldBeat / 2.0 && std::abs (offGrid ({ o }, previousBeat, oldBeat).front()) < oldBeat / 4.0; });
            ASSERT_FALSE (loopHits.empty());
            EXPECT_LE (std::abs (offGrid ({ onsets.front() }, previousBeat, oldBeat).front()), smear) << "the press's own hit";
            const double heard = offGrid ({ loopHits.back() }, previousBeat, oldBeat).front();
            ASSERT_GT (heard, 0.0);
            ASSERT_LT (heard, rate * 0.01);
            for (auto distance : offGrid (loopHits, previousBeat + heard, oldBeat))
                EXPECT_LE (std::abs (distance), exact) << "before the change";
            const auto first = heardAfterBeat.emplace (drum.name, heard).first->second;
            EXPECT_LE (std::abs (heard - first), exact) << "the first press heard its beats " << first << " frames after the grid";

            std::copy_if (onsets.begin(), onsets.end(), std::back_inserter (after), [&] (int o) { return o > nextBeat + heard - newBeat / 4.0; });
            ASSERT_GE ((int) after.size(), 16 * 4 * drum.hitsPerBeat - 1);
            EXPECT_LE (std::abs (after.front() - heard - nextBeat), smear);
            const auto distances = offGrid (after, nextBeat + heard, newBeat / drum.hitsPerBeat);
            for (size_t i = 0; i < distances.size(); ++i)
                ASSERT_LE (std::abs (distances[i]), smear) << "onset " << i;
        }
}

} // namespace default_pack_session
